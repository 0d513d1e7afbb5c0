#pragma once

#include <deque>
#include <string>
#include <vector>

// A stand-in for the hidapi functions the backend calls, linked into the device
// tests instead of the library: attached devices, the exact bytes written and
// the results the reads return.
struct FakeHid {
    struct Device {
        unsigned short vendorId;
        unsigned short productId;
        std::string path;
        bool openable = true;
        int openErrno = 0; // errno of a refused open (EACCES: no permission)
    };
    struct Read {
        int result; // bytes delivered, 0 = nothing waiting, -1 = error
        std::vector<unsigned char> bytes;
    };

    std::vector<Device> attached;
    std::deque<Read> reads;
    std::vector<std::vector<unsigned char>> writes; // every hid_write, report ID included
    std::vector<std::string> opened;                // paths, in order of hid_open_path
    int openHandles = 0;
    std::size_t lastReadLength = 0;

    void reset() { *this = FakeHid{}; }
    void attach(unsigned short vid, unsigned short pid, std::string path, bool openable = true)
    {
        attached.push_back({vid, pid, std::move(path), openable});
    }
    void detachAll() { attached.clear(); }
    void queueReport(std::vector<unsigned char> bytes)
    {
        const int n = static_cast<int>(bytes.size());
        reads.push_back({n, std::move(bytes)});
    }
};

FakeHid& fakeHid();
