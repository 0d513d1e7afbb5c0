/*
 * Drives single station reads through the acquisition fixture's simulated bus and checks what each
 * read leaves behind: popup caption and tag, stored rows, status and debug text, published
 * records, log lines and storage warning. The helpers build a request for one collector and preset
 * its simulated temperatures and per-station settings before ReadStation is called.
 * StationReadingTest covers how corrections, substitutions and sensor flags shape a reading, and
 * how faulty, late, split or foreign replies are timed and rejected. It also covers unknown
 * layouts and relay commands. RecordingTest fixes one set of temperatures in SetUp and checks
 * alarm tags, the store flag, publishing and holding a reading the store refuses.
 */
#include "acquisition_fixture.h"

namespace {

class StationReadingTest : public AcquisitionFixture {
protected:
    // Builds a request whose station number is the slot as text. The storing tests pass storeFlag
    // -1 and the display-only ones pass 0; flags holds one character per sensor, all eight on by
    // default. The optional from hardwareIdFromText is dereferenced, so the id text must be one it
    // accepts.
    StationRequest request(const QString& id, int slot = 1, int storeFlag = -1,
                           const QString& flags = "11111111")
    {
        StationRequest r;
        r.slot = slot;
        r.stationNumber = QString::number(slot);
        r.id = *hardwareIdFromText(id);
        r.sensorFlags = flags;
        r.storeFlag = storeFlag;
        return r;
    }
    void fixTemperatures(const QString& id, const std::vector<double>& celsius)
    {
        // Sensors are numbered from 1, so element k of the vector fixes sensor k + 1.
        for (std::size_t k = 0; k < celsius.size(); ++k)
            sim->setFixedTemperature(id, static_cast<int>(k) + 1, celsius[k]);
    }
    void setExtra(const SettingKey& key, const QString& value)
    {
        // Writes a per-station setting into the fixture's home context before the read.
        writeSetting(home.context(), key, value);
    }
};

TEST_F(StationReadingTest, CorrectionsSubstitutionsAndSensorFlagsShapeTheStoredReading)
{
    setStations({record(1, "1001")});
    startSite();
    // Sensor 3 is fixed at 0 but marked faulty on the next line, so it is expected as E1 rather
    // than a number.
    fixTemperatures("1001", {23.5, 20, 0, 14, 15, -5.5, 17, 18});
    sim->setSensorFaulty("1001", 3, true);
    // The adjust list is applied per sensor: sensor 1 becomes 23.5 + 0.5 = 24.00 and sensor 2
    // becomes 20 - 1 = 19.00.
    setExtra(keys::adjust("1001"), "0.5,-1,0,0,0,0,0,0");
    setExtra(keys::yingSheTo("1001"), "1#,1#,1#,1#,1#,6#,1#,1#");
    setExtra(keys::yingSheVal("1001"), "0,0,0,0,-2,0,0,0");
    // Substitution is in use only for sensor 5, and only its expected value, 022.20, departs from
    // its fixed 15 beyond the adjust list.
    setExtra(keys::yingSheIsUsed("1001"), "0,0,0,0,1,0,0,0");
    offsets->queue = {0.2};

    // The last flag switches sensor 8 off: the popup shows it as dashes, while the stored row
    // still gets 202.
    ASSERT_TRUE(acquisition->ReadStation(request("1001", 1, -1, "11111110")));

    const Reading expected{"24.00", "19.00", "E1", "14.00", "022.20", "-05.50", "17.00", "------"};
    EXPECT_EQ(model.station(1).popupCaption,
              QStringList(expected.begin(), expected.end()).join("\r\n"));
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 1u);
    const Reading stored{"24.00", "19.00", "E1", "14.00", "022.20", "-05.50", "17.00", "202"};
    EXPECT_EQ(rows[0].t, stored);
    // The status echoes the reply's bytes: the header 246, 247, 248, the id 1001 as the two bytes
    // 10 and 1, then one byte per sensor.
    EXPECT_TRUE(model.statusText().startsWith("find:246,247,248,10,1,23,20,201,14,15,195,17,18,"))
        << model.statusText().toStdString();
    // The debug text carries the same byte list after its label.
    EXPECT_TRUE(model.debugText().contains(u8("整理后：246,247,248,10,1,")));
}

TEST_F(StationReadingTest, ReplyFaults)
{
    // Each case sets one reply fault and expects the read's result, its simulated duration, and
    // whether the status shows the received bytes. tookMs is 3000 when an exchange completes and
    // 8000 when both waits run out, so a reply at 7000 is still taken and one at 8500 is not.
    const struct {
        const char* name;
        FaultSpec fault;
        bool answered;
        std::int64_t tookMs;
        bool showsFind;
    } cases[] = {
        {"well-behaved", {}, true, 3000, true},
        {"silent", fault([](FaultSpec& f) { f.silent = true; }), false, 8000, false},
        {"reply after the exchange wait, inside the settling wait",
         fault([](FaultSpec& f) { f.lateMs = 7000; }), true, 8000, true},
        {"reply after both waits", fault([](FaultSpec& f) { f.lateMs = 8500; }), false, 8000,
         false},
        {"reply split over two reports", fault([](FaultSpec& f) { f.splitAt = 10; }), true, 3000,
         true},
        {"second half too late: too short", fault([](FaultSpec& f) {
             // The first ten bytes arrive, then the rest 9000 ms later. The read gives up at 3000
             // ms without an answer, yet the partial reply still reaches the status.
             f.splitAt = 10;
             f.splitGapMs = 9000;
         }),
         false, 3000, true},
        {"another collector answers", fault([](FaultSpec& f) { f.foreignId = "1002"; }), false,
         3000, false},
        {"line noise before the reply", fault([](FaultSpec& f) { f.noiseReports = 2; }), true, 3000,
         true},
        {"the reply twice", fault([](FaultSpec& f) { f.extraReports = 1; }), true, 3000, true},
        {"first byte lost", fault([](FaultSpec& f) { f.leadLost = true; }), false, 3000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setStations({record(1, "1001")});
        startSite();
        sim->setFault("1001", c.fault);
        // A marker status lets the cases that never show find check that it is left untouched.
        model.setStatusText("before");
        const std::size_t rowsBefore = storedRows().size();
        bool answered = false;
        // timed returns the simulated milliseconds the lambda took.
        EXPECT_EQ(timed([&] { answered = acquisition->ReadStation(request("1001")); }), c.tookMs);
        EXPECT_EQ(answered, c.answered);
        // Counted against the rows before this case, so a reply received twice must still add only
        // one row.
        EXPECT_EQ(storedRows().size() - rowsBefore, c.answered ? 1u : 0u);
        EXPECT_EQ(model.station(1).popupVisible, c.answered);
        EXPECT_EQ(model.statusText().startsWith("find:246,247,248,10,1,"), c.showsFind);
        if (!c.showsFind) {
            EXPECT_EQ(model.statusText(), "before");
        }
        // Each case rebuilds the fixture so no fault or stored row carries into the next one.
        TearDown();
        SetUp();
    }
}

TEST_F(StationReadingTest, ReplyOfASimilarIdIsRejectedByTheAddressCheck)
{
    BusConfig bus = defaultBusConfig();
    // The collector is 0202, id bytes 2 and 2, but answers as 0222, bytes 2 and 22, so only the
    // second id byte differs.
    bus.collectors[0].id = "0202";
    bus.collectors[0].fault.foreignId = "0222";
    // With the relays cleared, only the collector is on the bus.
    bus.relays.clear();
    setStations({record(1, "0202")});
    startSite(bus);

    EXPECT_FALSE(acquisition->ReadStation(request("0202")));
    EXPECT_TRUE(model.statusText().startsWith("find:246,247,248,2,22,"));
    // The debug text lists each received byte as index,value, one per line.
    EXPECT_TRUE(model.debugText().startsWith("0,246\r\n1,247\r\n2,248\r\n3,2\r\n4,22\r\n"));
    EXPECT_FALSE(model.station(1).popupVisible);
    EXPECT_TRUE(storedRows().empty());
}

TEST_F(StationReadingTest, UnknownLayoutIsStoredAsEightEmptyValues)
{
    setStations({record(1, "1001")});
    startSite();
    // Byte 21 of the reply is set to 7, a layout the reader does not know; the read still succeeds
    // and stores a row.
    sim->setFault("1001", fault([](FaultSpec& f) {
                      f.corruptPos = 21;
                      f.corruptValue = 7;
                  }));

    ASSERT_TRUE(acquisition->ReadStation(request("1001")));
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].t, Reading{});
    // Eight empty values joined by CRLF leave only the seven separators.
    EXPECT_EQ(model.station(1).popupCaption, "\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(StationReadingTest, RelayCommandChecksOnlyTheAddress)
{
    startSite();
    // Slot -1 and store flag 0; the command byte sets bits 0 and 2.
    StationRequest relay = request("0222", -1, 0);
    relay.command = 0b00000101;

    EXPECT_TRUE(acquisition->ReadStation(relay));
    // Bits 0 and 2 switch relays 1 and 3 on; the brace list leaves the other five false.
    EXPECT_EQ(sim->relayStates("0222"), (std::array<bool, 8>{true, false, true}));
    EXPECT_EQ(frames(FrameKind::SetRelays), 1);
    EXPECT_TRUE(storedRows().empty());
    // Only the address bytes 2 and 22 are checked, and no sensor values are stored.
    EXPECT_TRUE(model.statusText().startsWith("find:246,247,248,2,22,"));
}

class RecordingTest : public StationReadingTest {
protected:
    // Every RecordingTest starts with station 1 on collector 1001, fixed temperatures and sensor 5
    // faulty.
    void SetUp() override
    {
        StationReadingTest::SetUp();
        setStations({record(1, "1001")});
        startSite();
        // 20, 22, (off), 35, E1, 21, 20, 24
        fixTemperatures("1001", {20, 22, 30, 35, 0, 21, 20, 24});
        sim->setSensorFaulty("1001", 5, true);
    }
    // Sensor 3 is switched off, so its fixed 30 never appears and it shows as dashes.
    const QString flags = "11011111";
};

TEST_F(RecordingTest, AlarmTextFollowsTheAlarmSettings)
{
    // The largest value is 35 on sensor 4 and the smallest is 20, on sensors 1 and 7; the tag
    // names 7#. 35 - 20 = 15 exceeds 12, but not 15, so that case clears the tag. Enabled and
    // threshold are raw setting text, including values that do not parse or are out of range.
    const struct {
        const char* enabled;
        const char* threshold;
        const char* expectedTag; // "keep" = left as it was
    } cases[] = {
        {"1", "12", "4#和7#传感器温差=15>12℃\r\n"},
        {"1", "15", ""},
        {"1", "14.5", "4#和7#传感器温差=15>14℃\r\n"}, // 14.5 reads as the even 14
        {"0", "12", ""},
        {"abc", "12", ""},
        {"1", "300", "keep"},
        {"999", "12", "keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.enabled) + "/" + c.threshold);
        setApp(keys::AlarmEnabled, c.enabled);
        setApp(keys::AlarmThreshold, c.threshold);
        // The tag is preset each round, so a case that leaves it alone shows this text rather than
        // an empty one.
        model.setPopupTag(1, "earlier alarm");
        // Store flag 0: the alarm tag is set even on a display-only read.
        ASSERT_TRUE(acquisition->ReadStation(request("1001", 1, 0, flags)));
        const QString expected = QString::fromUtf8(c.expectedTag);
        if (expected == "keep")
            EXPECT_EQ(model.station(1).popupTag, "earlier alarm");
        else
            EXPECT_EQ(model.station(1).popupTag, expected);
    }
}

TEST_F(RecordingTest, DisplayOnlyReadingIsNeitherStoredNorPublished)
{
    // Publishing is enabled, yet with store flag 0 nothing is published and the web label is not
    // rewritten.
    setApp(keys::Send2WebYN, "1");
    model.setWebLabelText("untouched");

    ASSERT_TRUE(acquisition->ReadStation(request("1001", 1, 0, flags)));

    EXPECT_TRUE(storedRows().empty());
    EXPECT_TRUE(host.published.empty());
    EXPECT_EQ(model.webLabelText(), "untouched");
    // Whole values show without decimals, the switched-off sensor 3 as dashes and faulty sensor 5
    // as E1.
    EXPECT_TRUE(model.station(1).popupCaption.startsWith("20\r\n22\r\n------\r\n35\r\nE1\r\n"));
}

TEST_F(RecordingTest, PublishedRecordMatchesTheStoredRow)
{
    setApp(keys::Send2WebYN, "1");
    ASSERT_TRUE(acquisition->ReadStation(request("1001", 1, -1, flags)));

    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(host.published.size(), 1u);
    // The published record has 14 fields separated by '|': a leading 1, the row's id, date and
    // time, the collector id, the station number and the eight values.
    const QStringList fields = host.published[0].split('|');
    ASSERT_EQ(fields.size(), 14);
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[1], rows[0].myId);
    EXPECT_EQ(fields[2], rows[0].date);
    EXPECT_EQ(fields[3], rows[0].time);
    EXPECT_EQ(fields[4], "1001");
    EXPECT_EQ(fields[5], "1");
    // Switched-off sensor 3 is published as 202.
    EXPECT_EQ(fields.mid(6), QStringList({"20", "22", "202", "35", "E1", "21", "20", "24"}));
    EXPECT_EQ(model.webLabelText(), u8("数据上网功能启用中"));

    // With publishing off, the reading is still stored but not published, and the label changes.
    setApp(keys::Send2WebYN, "0");
    ASSERT_TRUE(acquisition->ReadStation(request("1001", 1, -1, flags)));
    EXPECT_EQ(host.published.size(), 1u);
    EXPECT_EQ(model.webLabelText(), u8("未启用数据上网功能"));
    EXPECT_EQ(storedRows().size(), 2u);
}

TEST_F(RecordingTest, AReadingTheStoreRefusesIsKeptShownAndSavedLater)
{
    // Keeps the database bytes so the file can be restored after it is replaced with text that is
    // not a database.
    const QByteArray sound = home.readFile(QString::fromUtf8("砼温记录2K.mdb"));
    home.writeFile(QString::fromUtf8("砼温记录2K.mdb"), "this is not a database file at all");

    // The read still reports success though the store refuses the row.
    ASSERT_TRUE(acquisition->ReadStation(request("1001", 1, -1, flags)));

    const QStringList log = logLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(u8("2026-03-02 08:00:03，测量数据未能保存：数据库文件已损坏，")))
        << log[0].toStdString();
    EXPECT_TRUE(model.statusText().startsWith(u8("测量数据未能保存：数据库文件已损坏")));
    // The warning counts one reading held back for a later save.
    EXPECT_TRUE(model.storageWarning().contains(u8("已暂存1条")));
    // The value is shown all the same.
    EXPECT_TRUE(model.station(1).popupCaption.startsWith("20\r\n22\r\n"));

    home.writeFile(QString::fromUtf8("砼温记录2K.mdb"), sound);
    // With the file restored, the next read saves the held reading along with the new one, so two
    // rows exist and the held one has the smaller id.
    ASSERT_TRUE(acquisition->ReadStation(request("1001", 1, -1, flags)));
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_LT(rows[0].myId, rows[1].myId);
    EXPECT_TRUE(model.storageWarning().isEmpty());
}

} // namespace
