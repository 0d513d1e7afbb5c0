#pragma once

#include "device/simulator/bus_config.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The bus file: a small INI-style text (UTF-8) that describes a simulated bus.
//
//   # a comment (also ";"); blank lines are ignored; keys and section names
//   # are case-insensitive; every value is optional.
//
//   [bus]
//   seed = 42                 ; the seed of every pseudo-random choice (default 1)
//   latency_ms = 300          ; answer delay of collectors and relay controllers
//   ping_period_ms = 0        ; keep-alive reports of the adapter, 0 = none
//   frame_log_limit = 100000  ; frames kept in the simulator's log
//   devices = default         ; start from the built-in bus (1001..1006, 0222, 0223);
//                             ; "none" (the default) starts from an empty bus
//
//   [usbline]
//   present = 1               ; attached at start
//   version = 3.1.0.7         ; four numbers 0..255
//   latency_ms = 20
//   unplug = 60000-90000, 200000-   ; ms after the start: unplugged from-to;
//                             ; no end = stays unplugged
//   fault = ...               ; see below
//
//   [adapter]
//   present = 1               ; 0: nothing behind the UsbLine answers
//   id = 10000000             ; eight digits
//   firmware = 2.6
//   clock_offset_s = 0        ; adapter clock minus the PC clock at start
//   latency_ms = 100
//   fault = ...
//
//   [collector 1001]          ; four-digit ID; a section per collector
//   layout = 250              ; 250, 55 or 0
//   pour = -36h               ; pour time: relative to the start (s, m, h, d)
//                             ; or "yyyy-mm-dd hh:mm[:ss]"
//   placement = 20            ; °C of the fresh concrete
//   ambient = 15              ; mean air temperature
//   swing = 5                 ; ± daily swing of the air
//   rise = 30                 ; hydration rise at the core
//   depth = 1,0.86,0.72,0.58,0.44,0.3,0.15,0   ; sensor 1#..8#, 1 = core, 0 = surface
//   faulty = 3,7              ; broken sensors (report the fault mark)
//   off = 8                   ; channels switched off on the collector
//   fixed = 23.5,,,-5.5       ; fixed temperatures of sensors 1#.. (empty = curve)
//   rate = 2400               ; uplink baud rate, 2400 or 4800
//   recording_since = -20d    ; no backup records before (default 35 days back)
//   no_record = 2026-03-01 08:00, 2026-03-01 08:30   ; half hours left empty
//   latency_ms = 300
//   fault = ...
//
//   [relay 0222]              ; a relay controller
//   relays = 00000000         ; relay 1#..8#, 1 = closed
//   latency_ms = 300
//   fault = ...
//
// fault = a comma-separated list of:
//   silent            never answers
//   attempt:N         answers only every N-th request
//   late[:MS]         the answer leaves after MS ms instead of the latency
//                     (default 9000: after the whole 6 + 2 s of a reading)
//   split:N[:GAP]     the first N bytes end one report, the rest follow GAP ms
//                     later (default 100) in a second report
//   corrupt:POS[:V]   byte POS of the answer becomes V (default: its bits inverted)
//   foreign:ID        the answer carries another four-digit ID
//   extra:N           N further copies of the answer
//   noise:N           N reports of line noise just before the answer
//   lead-lost         the first byte of the answer is lost
//   lead-extra        a stray byte arrives in front of the answer
//
// Relative times count from `start`, the clock's time when the bus is built.

// Reads a bus description; on error returns nothing and sets `error` to
// "line N: what is wrong".
std::optional<BusConfig> parseBusText(const QString& text, const QDateTime& start,
                                      QString* error = nullptr);
// Reads a bus file (UTF-8).
std::optional<BusConfig> loadBusFile(const QString& path, const QDateTime& start,
                                     QString* error = nullptr);

// Reads a fault list ("late:7000, split:11"); false on a malformed item.
bool parseFaultSpec(const QString& text, FaultSpec* fault, QString* error = nullptr);
