/*
 * Checks readFrame, which classifies a padded payload into a FrameKind and extracts its ID bytes,
 * value and backup address. Each case gives the bytes, whether an adapter ID tail is awaited, and
 * the expected fields, and fields a frame does not use stay 0. relay0222 is passed as the test of
 * which IDs belong to relay controllers.
 */
#include "device/simulator/device_frames.h"

#include "sim_fixture.h"

#include <gtest/gtest.h>

namespace {

struct FrameCase {
    std::initializer_list<int> bytes;
    bool tailExpected;
    FrameKind kind;
    int hi, lo, value, address;
};

// Only ID 02 22 counts as a relay controller.
bool relay0222(int hi, int lo)
{
    return hi == 2 && lo == 22;
}

} // namespace

TEST(DeviceFrames, EveryFrameOfTheCommandSetIsRecognisedFromItsBytes)
{
    // The table expects that a sixth byte of 0 reads a collector unless the ID is a relay
    // controller, a nonzero sixth byte sets relays for any ID, and a nonzero eighth byte makes a
    // backup read whose address is high * 256 + low (127 * 256 + 202 = 32714). A frame starting
    // with 78 is the adapter ID tail only when a tail is expected.
    const FrameCase cases[] = {
        {{240, 241, 243, 100, 0, 0, 0, 0}, false, FrameKind::QueryUsbLine, 0, 0, 0, 0},
        {{240, 241, 243, 102, 24, 0, 0, 0}, false, FrameKind::InitUsbLine, 0, 0, 0, 0},
        {{240, 241, 243, 200, 0, 0, 0, 0}, false, FrameKind::PingAnswer, 0, 0, 0, 0},
        {{240, 241, 242, 114, 95, 0, 0, 0}, false, FrameKind::KeepAwake, 0, 0, 0, 0},
        {{240, 241, 242, 114, 91, 0}, false, FrameKind::AdapterRelayOff, 0, 0, 0, 0},
        {{240, 241, 242, 114, 92, 1}, false, FrameKind::CollectorPower, 0, 0, 1, 0},
        {{240, 241, 242, 114, 90, 0}, false, FrameKind::BuzzerSwitch, 0, 0, 0, 0},
        {{240, 241, 242, 114, 116, 13, 6, 25, 8, 5, 9, 2},
         false,
         FrameKind::SetAdapterClock,
         0,
         0,
         0,
         0},
        {{240, 241, 242, 114, 117, 0, 0, 0, 0}, false, FrameKind::ReadAdapterClock, 0, 0, 0, 0},
        {{240, 241, 242, 114, 97, 0, 0, 0}, false, FrameKind::QueryAdapter, 0, 0, 0, 0},
        {{240, 241, 242, 114, 94, 12, 34, 56}, false, FrameKind::WriteAdapterId, 0, 0, 0, 0},
        {{78, 0, 0, 0, 0, 0, 0, 0}, true, FrameKind::AdapterIdTail, 0, 0, 78, 0},
        {{78, 0, 0, 0, 0, 0, 0, 0}, false, FrameKind::Unknown, 0, 0, 0, 0},
        {{240, 241, 242, 12, 34, 0}, false, FrameKind::ReadCollector, 12, 34, 0, 0},
        {{240, 241, 242, 2, 22, 0}, false, FrameKind::SetRelays, 2, 22, 0, 0},
        {{240, 241, 242, 2, 22, 129}, false, FrameKind::SetRelays, 2, 22, 129, 0},
        {{240, 241, 242, 12, 34, 5}, false, FrameKind::SetRelays, 12, 34, 5, 0},
        {{240, 241, 242, 12, 34, 127, 202, 1},
         false,
         FrameKind::ReadBackupRecord,
         12,
         34,
         1,
         32714},
        {{240, 241, 242, 0, 5, 0, 0, 1}, false, FrameKind::ReadBackupRecord, 0, 5, 1, 0},
        {{240, 241, 242, 255, 255, 0, 0, 0}, false, FrameKind::TestCollector, 0, 0, 0, 0},
        {{240, 241, 242, 253, 254, 12, 34, 46}, false, FrameKind::SetCollectorId, 12, 34, 46, 0},
        {{240, 241, 242, 252, 48, 0, 0, 0}, false, FrameKind::SetCollectorRate, 0, 0, 48, 0},
        {{240, 241, 244, 1, 2, 3}, false, FrameKind::Unknown, 0, 0, 0, 0},
        {{240, 241, 243, 101}, false, FrameKind::Unknown, 0, 0, 0, 0},
        {{240, 241, 242, 114, 99}, false, FrameKind::Unknown, 0, 0, 0, 0},
        {{0, 0, 0, 0}, false, FrameKind::Unknown, 0, 0, 0, 0},
    };
    for (const FrameCase& c : cases) {
        // payload pads the listed bytes to a full HID payload.
        const HidPayload p = SimBus::payload(c.bytes);
        SCOPED_TRACE(testing::Message() << "bytes " << int(p[0]) << "," << int(p[1]) << ","
                                        << int(p[2]) << "," << int(p[3]) << "," << int(p[4]));
        const DeviceFrame f = readFrame(p, c.tailExpected, relay0222);
        // The kinds are compared by name, so a mismatch prints readable kinds.
        EXPECT_STREQ(frameKindName(f.kind), frameKindName(c.kind));
        EXPECT_EQ(f.hi, c.hi);
        EXPECT_EQ(f.lo, c.lo);
        EXPECT_EQ(f.value, c.value);
        EXPECT_EQ(f.address, c.address);
    }
}
