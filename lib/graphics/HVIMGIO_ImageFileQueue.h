// HVIMGIO_ImageFileQueue: writes a series of images as JPEG or PNG files, such as the pages of a document, encoding
// each on a worker thread while the caller makes the next image. The caller's thread writes the files, in the order
// the images were added, as it collects them, each to a new file beside the one it replaces; Finish puts them all in
// place at once, so a series that fails, or is given up before Finish, leaves every earlier file as it was. The
// files hold the same bytes whatever the number of threads. A failure reaches the caller in the order the images
// were added: from a later Add or from Finish, naming the file. The threads belong to the queue and touch nothing
// but the pixels of the images they were given and the bytes they encode them into; the images' handles stay with
// the caller's thread.
#pragma once

#include "lib/core/HV_TextOutputFile.h"
#include "lib/graphics/HVIMGIO_Decoding.h"
#include "lib/graphics/HVIMG_Image.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class HVFileName;

class HVIMGIO_ImageFileQueue
{
public:
    // Runs on the workers, several at once.
    using Encoder = HVIMGIO_KitEncoder;
    // The kit's JPEG writer at Quality 1 to 100, and its PNG writer.
    static Encoder JPEG(int Quality);
    static Encoder PNG();

    // Threads that encode while the caller goes on; with 0, Add encodes and writes before it returns.
    HVIMGIO_ImageFileQueue(Encoder anEncoder, int NumThreads);
    HVIMGIO_ImageFileQueue(const HVIMGIO_ImageFileQueue&) = delete;
    HVIMGIO_ImageFileQueue& operator=(const HVIMGIO_ImageFileQueue&) = delete;
    // Without Finish, no file is replaced; the images being encoded are finished first.
    ~HVIMGIO_ImageFileQueue();

    // Queues the image for the file, which an earlier file of the name is replaced by. The caller must not draw
    // into the image any more. Writes the files of the images encoded meanwhile, and waits while a few images per
    // thread are queued already; throws the failure of an earlier file, if one failed.
    void Add(const HVIMG_Image& Image, const HVFileName& File);
    // Removes the file together with the series, when Finish puts the series in place, unless the series writes it
    // (HVFileSetWriter::Remove): what an earlier, longer series left. Throws for a read-only file.
    void Remove(const HVFileName& File);
    // Waits until every file is written and puts them in place; throws the first failure.
    void Finish();

    // Worker threads for a queue that should keep up with a caller drawing one image while another is encoded:
    // a few, fewer on a machine with few processors.
    static int GetDefaultNumThreads();

private:
    struct Job;

    void RunWorker();
    // Ends the workers, dropping the jobs none has begun.
    void StopWorkers();
    // Writes the files of the finished jobs at the front, in order, throwing the first failure; with Wait, waits
    // until the front job is finished and writes only its file.
    void CollectFinished(bool Wait);

    const Encoder Encode;
    const size_t MaxQueued;
    HVFileSetWriter Files;
    // Every job not yet collected, in order; the list belongs to the caller's thread.
    std::deque<std::unique_ptr<Job>> Jobs;
    std::mutex Lock;
    std::condition_variable WorkQueued;
    std::condition_variable WorkFinished;
    // Under Lock: the jobs no worker has taken, and whether the workers are to end.
    std::deque<Job*> Waiting;
    bool Stopping = false;
    std::vector<std::thread> Workers;
};
