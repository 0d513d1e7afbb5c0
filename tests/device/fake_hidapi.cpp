/*
 * Implements the hidapi C functions over one process-wide FakeHid record, so device tests can
 * script what is attached and what reads return, then inspect what was opened and written.
 * hid_enumerate filters the attached list, hid_open_path records every attempt and returns a
 * handle only for an attached, openable path, and hid_read_timeout takes the queued reads in
 * order. openHandles rises on each successful open and falls on each non-null close, so tests can
 * check that no handle is left open.
 */
#include "device/fake_hidapi.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

struct hid_device_ {
    std::string path;
};

FakeHid& fakeHid()
{
    // Function-local static, so every test shares one record; the fixtures clear it with reset().
    static FakeHid fake;
    return fake;
}

extern "C" {

int hid_init(void)
{
    return 0;
}

int hid_exit(void)
{
    return 0;
}

hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    hid_device_info* head = nullptr;
    hid_device_info** tail = &head;
    for (const FakeHid::Device& d : fakeHid().attached) {
        // A zero vendor or product ID acts as a wildcard and matches any device.
        if ((vendor_id && d.vendorId != vendor_id) || (product_id && d.productId != product_id))
            continue;
        auto* info = new hid_device_info{};
        info->path = strdup(d.path.c_str());
        info->vendor_id = d.vendorId;
        info->product_id = d.productId;
        *tail = info;
        tail = &info->next;
    }
    return head;
}

void hid_free_enumeration(hid_device_info* devs)
{
    while (devs) {
        hid_device_info* next = devs->next;
        free(devs->path);
        delete devs;
        devs = next;
    }
}

hid_device* hid_open_path(const char* path)
{
    FakeHid& f = fakeHid();
    f.opened.push_back(path);
    const auto it = std::find_if(f.attached.begin(), f.attached.end(),
                                 [path](const FakeHid::Device& d) { return d.path == path; });
    if (it == f.attached.end() || !it->openable) {
        // A missing path gives ENOENT; a refused one gives the device's openErrno, which is 0
        // unless a test sets it.
        errno = it == f.attached.end() ? ENOENT : it->openErrno;
        return nullptr;
    }
    ++f.openHandles;
    return new hid_device_{path};
}

void hid_close(hid_device* dev)
{
    if (!dev)
        return;
    --fakeHid().openHandles;
    delete dev;
}

int hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    if (!dev)
        return -1;
    fakeHid().writes.emplace_back(data, data + length);
    return static_cast<int>(length);
}

int hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int /*milliseconds*/)
{
    FakeHid& f = fakeHid();
    f.lastReadLength = length;
    if (!dev || f.reads.empty())
        return 0;
    FakeHid::Read r = f.reads.front();
    f.reads.pop_front();
    if (r.result > 0) {
        // A queued report longer than the buffer is cut to length; a shorter one copies only its
        // own bytes and leaves the rest of the buffer untouched.
        const std::size_t n = std::min<std::size_t>(length, r.bytes.size());
        std::memcpy(data, r.bytes.data(), n);
        return static_cast<int>(n);
    }
    // Zero and negative results pass through unchanged, so a queued -1 reaches the caller as a
    // read error.
    return r.result;
}

} // extern "C"
