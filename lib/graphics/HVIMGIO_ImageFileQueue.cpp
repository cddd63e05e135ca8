/*
 * Add wraps each image in a Job that sits in two lists: Jobs owns it and keeps the order of
 * adding, while Waiting holds a bare pointer until a worker takes it. RunWorker encodes outside
 * the lock and then sets Finished. CollectFinished, on the caller's thread, takes jobs from the
 * front of Jobs and writes their bytes into Files, which Finish commits once Jobs is empty. Lock
 * guards Waiting, Stopping and the Finished flags, but not Jobs.
 */
#include "lib/graphics/HVIMGIO_ImageFileQueue.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/core/HV_Win32.h"
#include "lib/graphics/HVIMG_KitJPEGEncoder.h"
#include "lib/graphics/HVIMG_KitPNGEncoder.h"

#include <algorithm>
#include <new>
#include <utility>

struct HVIMGIO_ImageFileQueue::Job
{
    // Encodes; runs on a worker and touches the job's pixels, bytes and kit code only.
    void Encode(const Encoder& EncodeImage)
    {
        try
        {
            KitCode = EncodeImage(*Pixels, Bytes);
        }
        catch (const std::bad_alloc&)
        {
            // An exception leaving a thread function ends the program, so the shortage is only
            // noted here and Write throws it on the caller's thread.
            RanShort = true;
        }
    }

    // Writes the file into the set, or throws the failure of encoding or writing it, naming the file; runs on the
    // caller's thread, so that the file is saved as every other file is: whole, or not at all.
    void Write(HVFileSetWriter& Files) const
    {
        if (RanShort)
            throw std::bad_alloc();
        if (KitCode != kitOK)
        {
            try
            {
                HVIMG_ThrowIfKitError(KitCode);
            }
            catch (HVException& E)
            {
                E.AppendMessage("This error occurred while saving to file '" + File.GetName() + "'.");
                throw;
            }
        }
        Files.Write(HVString(reinterpret_cast<const char*>(Bytes.data()), static_cast<int>(Bytes.size())), File);
    }

    HVIMG_Image Image;   // keeps the pixels; copied and released on the caller's thread only
    const HVIMG_KitImage* Pixels;
    HVFileName File;
    std::vector<unsigned char> Bytes{};   // encoded on a worker
    int KitCode = kitOK;
    bool RanShort = false;   // the worker had not the memory to encode
    bool Finished = false;   // under the queue's lock
};

HVIMGIO_ImageFileQueue::Encoder HVIMGIO_ImageFileQueue::JPEG(int Quality)
{
    HVAssert(1 <= Quality and Quality <= 100);
    return [Quality](const HVIMG_KitImage& Image, std::vector<unsigned char>& Bytes) {
        return HVIMG_KitEncodeJPEG(Image, Quality, Bytes);
    };
}

HVIMGIO_ImageFileQueue::Encoder HVIMGIO_ImageFileQueue::PNG()
{
    return HVIMG_KitEncodePNG;
}

HVIMGIO_ImageFileQueue::HVIMGIO_ImageFileQueue(Encoder anEncoder, int NumThreads)
    : Encode(std::move(anEncoder)), MaxQueued(2 * static_cast<size_t>(std::max(NumThreads, 1)))
{
    HVAssert(NumThreads >= 0);
    // If starting a thread throws, the destructor does not run for the half-built queue, and
    // destroying a std::thread that is still joinable would end the program; the guard joins those
    // already started.
    const auto StopOnFailure = HVOnUnwinding([this] { StopWorkers(); });
    for (int i = 0; i < NumThreads; ++i)
        Workers.emplace_back([this] { RunWorker(); });
}

HVIMGIO_ImageFileQueue::~HVIMGIO_ImageFileQueue()
{
    StopWorkers();
}

void HVIMGIO_ImageFileQueue::StopWorkers()
{
    {
        std::lock_guard<std::mutex> Guard(Lock);
        // Set under Lock so that a worker about to sleep cannot miss it. Jobs stays untouched
        // until the joins are done, because a worker may still be encoding one.
        Stopping = true;
        Waiting.clear();
    }
    WorkQueued.notify_all();
    for (std::thread& Worker : Workers)
        Worker.join();
    Workers.clear();
}

int HVIMGIO_ImageFileQueue::GetDefaultNumThreads()
{
    // hardware_concurrency may return 0, which the outer max turns into one thread; 2 processors
    // give 1 and 8 give 3.
    const int Processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, std::min(Processors - 1, 3));
}

void HVIMGIO_ImageFileQueue::RunWorker()
{
    for (;;)
    {
        Job* Next = nullptr;
        {
            std::unique_lock<std::mutex> Guard(Lock);
            WorkQueued.wait(Guard, [this] { return Stopping or not Waiting.empty(); });
            if (Stopping)
                return;
            Next = Waiting.front();
            Waiting.pop_front();
        }
        Next->Encode(Encode);
        {
            std::lock_guard<std::mutex> Guard(Lock);
            // Setting this under Lock also makes the encoded bytes visible to the collecting
            // thread. Once the lock is released that thread may destroy the job, so Next must not
            // be used afterwards.
            Next->Finished = true;
        }
        WorkFinished.notify_one();
    }
}

void HVIMGIO_ImageFileQueue::Add(const HVIMG_Image& Image, const HVFileName& File)
{
    auto New = std::make_unique<Job>(Job{Image.ConvertFrom1Bit(), nullptr, File});
    // Taken only now that the job is at its final address, since the pointer refers to the job's
    // own Image.
    New->Pixels = &New->Image.GetDescriptor();
    // GDI may still be drawing into the image on this thread.
    ::GdiFlush();
    if (Workers.empty())
    {
        New->Encode(Encode);
        New->Write(Files);
        return;
    }
    Job* Queued = New.get();
    Jobs.push_back(std::move(New));
    {
        // A job left in Jobs but missing from Waiting would never be finished, and a waiting
        // CollectFinished would block for good.
        const auto WithdrawOnFailure = HVOnUnwinding([this] { Jobs.pop_back(); });
        std::lock_guard<std::mutex> Guard(Lock);
        Waiting.push_back(Queued);
    }
    WorkQueued.notify_one();
    CollectFinished(false);
    while (Jobs.size() > MaxQueued)
        CollectFinished(true);
}

void HVIMGIO_ImageFileQueue::Remove(const HVFileName& File)
{
    Files.Remove(File);
}

void HVIMGIO_ImageFileQueue::Finish()
{
    while (not Jobs.empty())
        CollectFinished(true);
    Files.Commit();
}

void HVIMGIO_ImageFileQueue::CollectFinished(bool Wait)
{
    while (not Jobs.empty())
    {
        {
            std::unique_lock<std::mutex> Guard(Lock);
            if (Wait)
                WorkFinished.wait(Guard, [this] { return Jobs.front()->Finished; });
            else if (not Jobs.front()->Finished)
                return;
        }
        // The job leaves the list before its file is written, so a failure thrown by Write is
        // reported once and the next call goes on with the following job.
        const std::unique_ptr<Job> Done = std::move(Jobs.front());
        Jobs.pop_front();
        Done->Write(Files);
        if (Wait)
            return;
    }
}
