#include "lib/graphics/HVIMGIO_ImageFileQueue.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_Win32.h"
#include "lib/graphics/HVIMG_KitJPEGEncoder.h"
#include "lib/graphics/HVIMG_KitPNGEncoder.h"

#include <algorithm>
#include <new>
#include <utility>

namespace
{
enum class FileOutcome
{
    Written,
    NotOpened,
    NotWritten
};

FileOutcome WriteBytes(const std::string& Path, const std::vector<unsigned char>& Bytes)
{
    const HANDLE File = ::CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return FileOutcome::NotOpened;
    size_t Done = 0;
    bool Failed = false;
    while (Done < Bytes.size() and not Failed)
    {
        const DWORD Chunk = static_cast<DWORD>(std::min<size_t>(Bytes.size() - Done, 1u << 30));
        DWORD Written = 0;
        Failed = not ::WriteFile(File, Bytes.data() + Done, Chunk, &Written, nullptr) or Written == 0;
        Done += Written;
    }
    Failed = not ::CloseHandle(File) or Failed;
    if (not Failed)
        return FileOutcome::Written;
    // A file cut short would pass for a page.
    ::DeleteFileA(Path.c_str());
    return FileOutcome::NotWritten;
}
} // namespace

struct HVIMGIO_ImageFileQueue::Job
{
    // Encodes and writes; runs on a worker and touches the job's pixels, path and outcome only.
    void Run(const Encoder& Encode)
    {
        try
        {
            std::vector<unsigned char> Bytes;
            KitCode = Encode(*Pixels, Bytes);
            if (KitCode == kitOK)
                Outcome = WriteBytes(Path, Bytes);
        }
        catch (const std::bad_alloc&)
        {
            KitCode = kitNoMemory;
        }
    }

    // The failure as the caller's thread reports it.
    void ThrowIfFailed() const
    {
        const HVString Name(Path.c_str());
        if (KitCode != kitOK)
        {
            try
            {
                HVIMG_ThrowIfKitError(KitCode);
            }
            catch (HVException& E)
            {
                E.AppendMessage("This error occurred while saving to file '" + Name + "'.");
                throw;
            }
        }
        if (Outcome == FileOutcome::NotOpened)
            throw HVException("Could not open file", "The file " + Name + " could not be opened for output.");
        if (Outcome == FileOutcome::NotWritten)
            throw HVException("Error writing to file", "An error occurred while writing to the file " + Name + ".");
    }

    HVIMG_Image Image;   // keeps the pixels; copied and released on the caller's thread only
    const HVIMG_KitImage* Pixels;
    std::string Path;
    int KitCode = kitOK;
    FileOutcome Outcome = FileOutcome::Written;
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
        Next->Run(Encode);
        {
            std::lock_guard<std::mutex> Guard(Lock);
            Next->Finished = true;
        }
        WorkFinished.notify_one();
    }
}

void HVIMGIO_ImageFileQueue::Add(const HVIMG_Image& Image, const HVFileName& File)
{
    auto New = std::make_unique<Job>(Job{Image.ConvertFrom1Bit(), nullptr, File.GetName().GetChars()});
    New->Pixels = &New->Image.GetDescriptor();
    // GDI may still be drawing into the image on this thread.
    ::GdiFlush();
    if (Workers.empty())
    {
        New->Run(Encode);
        New->ThrowIfFailed();
        return;
    }
    Job* Queued = New.get();
    Jobs.push_back(std::move(New));
    {
        const auto WithdrawOnFailure = HVOnUnwinding([this] { Jobs.pop_back(); });
        std::lock_guard<std::mutex> Guard(Lock);
        Waiting.push_back(Queued);
    }
    WorkQueued.notify_one();
    CollectFinished(false);
    while (Jobs.size() > MaxQueued)
        CollectFinished(true);
}

void HVIMGIO_ImageFileQueue::Finish()
{
    while (not Jobs.empty())
        CollectFinished(true);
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
        const std::unique_ptr<Job> Done = std::move(Jobs.front());
        Jobs.pop_front();
        Done->ThrowIfFailed();
        if (Wait)
            return;
    }
}
