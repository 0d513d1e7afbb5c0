// Script engine speed: parsing, a tight loop, and a relay script over a full site.
#include "relay/custom_dry_run.h"
#include "relay/custom_script_objects.h"
#include "relay/vbscript/parser.h"
#include "relay/vbscript/script_engine.h"

#include "common/virtual_clock.h"

#include <benchmark/benchmark.h>

namespace {

// A 500-line script of the usual statement mix.
QString fiveHundredLines()
{
    QString code = QStringLiteral("Option Explicit\nDim total\n");
    int lines = 2;
    int n = 0;
    // Each function adds 17 lines. After 29 functions, 2 + 17 × 29 = 495 is still below 500, so a
    // 30th is added and the script ends at 512 lines with F0 to F29.
    while (lines < 500) {
        // arg() replaces all three %1 markers with the same n, so the function name and both
        // return assignments match.
        code += QStringLiteral("Function F%1(a, b)\n"
                               "    Dim k, s\n"
                               "    s = \"\"\n"
                               "    For k = 1 To a Step 2\n"
                               "        If k Mod 3 = 0 Then\n"
                               "            s = s & Mid(\"abcdef\", k Mod 6 + 1, 1)\n"
                               "        ElseIf k > b Then\n"
                               "            s = s & CStr(k * 2.5)\n"
                               "        Else\n"
                               "            total = total + Len(s)\n"
                               "        End If\n"
                               "    Next\n"
                               "    Select Case a\n"
                               "        Case 1, 2: F%1 = 0\n"
                               "        Case Else: F%1 = s\n"
                               "    End Select\n"
                               "End Function\n")
                    .arg(n++);
        lines += 17;
    }
    return code;
}

void BM_Parse500Lines(benchmark::State& state)
{
    const QString code = fiveHundredLines();
    for (auto _ : state) {
        // The whole parse is timed each iteration; passing unit.get() keeps it from being dropped.
        auto unit = vbs::parseCode(code);
        benchmark::DoNotOptimize(unit.get());
    }
}
BENCHMARK(BM_Parse500Lines)->Unit(benchmark::kMillisecond);

void BM_MillionIterationLoop(benchmark::State& state)
{
    VirtualClock clock;
    vbs::ScriptEngine engine(clock);
    engine.setLanguage(QStringLiteral("VBScript"));
    // The code is added once before the loop, and each iteration runs Main again. i starts Empty,
    // which the VBScript comparison and addition treat as 0.
    engine.addCode(QStringLiteral("Sub Main()\n    Dim i, s\n    Do While i < 1000000\n"
                                  "        i = i + 1\n    Loop\nEnd Sub\n"));
    for (auto _ : state) {
        const vbs::ScriptError e = engine.run(QStringLiteral("Main"));
        if (e.isError())
            state.SkipWithError(e.description.toStdString().c_str());
    }
}
BENCHMARK(BM_MillionIterationLoop)->Unit(benchmark::kMillisecond);

void BM_MillionIterationForLoop(benchmark::State& state)
{
    VirtualClock clock;
    vbs::ScriptEngine engine(clock);
    engine.setLanguage(QStringLiteral("VBScript"));
    // s is reset to 0 whenever it passes 1000, so the loop mixes a branch in with the additions.
    engine.addCode(QStringLiteral("Sub Main()\n    Dim i, s\n    For i = 1 To 1000000\n"
                                  "        s = s + i\n        If s > 1000 Then s = 0\n"
                                  "    Next\nEnd Sub\n"));
    for (auto _ : state) {
        const vbs::ScriptError e = engine.run(QStringLiteral("Main"));
        if (e.isError())
            state.SkipWithError(e.description.toStdString().c_str());
    }
}
BENCHMARK(BM_MillionIterationForLoop)->Unit(benchmark::kMillisecond);

// Runs `script`'s Main over a 255-station site with the temperatures `wendu`
// in a fresh engine per iteration (the set-up is not timed); it must queue one
// command per station.
void runRelayScript(benchmark::State& state, const QString& wendu, const QString& script)
{
    // One clock serves the engines of every iteration.
    VirtualClock clock;
    for (auto _ : state) {
        // A fresh queue, form and engine are built each iteration with timing paused.
        state.PauseTiming();
        auto queue = std::make_shared<Customs>();
        auto form = std::make_shared<DryRunForm>(queue, nullptr);
        form->WenduAll = wendu;
        form->CjqNum = 255;
        vbs::ScriptEngine engine(clock);
        engine.setLanguage(QStringLiteral("VBScript"));
        engine.addObject(QStringLiteral("TheForm"), form);
        engine.addObject(QStringLiteral("Customs"), std::make_shared<CustomsScriptObject>(queue));
        state.ResumeTiming();
        // addCode follows ResumeTiming, so parsing the script is part of the measured time.
        engine.addCode(script);
        const vbs::ScriptError e = engine.run(QStringLiteral("Main"));
        // The iteration also fails when the queue doesn't hold exactly 255 commands.
        if (e.isError() || queue->Count() != 255)
            state.SkipWithError("relay script failed");
    }
}

// 255 stations x 8 sensors: split WenduAll, convert, compare, one command per station.
void BM_RelayScriptFullSite(benchmark::State& state)
{
    QString wendu;
    // 255 × 8 values, each followed by ';', so Split gives 2,041 items with the last one empty.
    // Index 3 of each station is "220"; the others are 20 + (s × 7 + k) % 20 plus ".5", from 20.5
    // to 39.5.
    for (int s = 0; s < 255; ++s) {
        for (int k = 0; k < 8; ++k)
            wendu += (k == 3 ? QStringLiteral("220")
                             : QString::number(20 + (s * 7 + k) % 20) + QStringLiteral(".5")) +
                     u';';
    }
    // "" and "220" give '0', and other values above 30 give '1'. C++ station s = 1 yields 27.5,
    // 28.5, 29.5, 220, 31.5, 32.5, 33.5, 34.5, so it queues word "00001111" under key "0002".
    const QString script = QStringLiteral(R"(
Const UPPER = 30
Sub Main()
    Dim items, s, k, t, w
    items = Split(TheForm.WenduAll, ";")
    For s = 1 To TheForm.CjqNum
        w = ""
        For k = 0 To 7
            t = items((s - 1) * 8 + k)
            If t <> "" And t <> "220" Then
                If CDbl(t) > UPPER Then w = w & "1" Else w = w & "0"
            Else
                w = w & "0"
            End If
        Next
        Customs.Add Right("0000" & s, 4), w
    Next
End Sub
)");
    runRelayScript(state, wendu, script);
}
BENCHMARK(BM_RelayScriptFullSite)->Unit(benchmark::kMillisecond);

// The same site with the words fixed by a helper Sub on array elements passed by
// reference (the callee changes the caller's element).
void BM_RelayScriptByRefElements(benchmark::State& state)
{
    QString wendu;
    // The same values without the "220" entries.
    for (int s = 0; s < 255; ++s) {
        for (int k = 0; k < 8; ++k)
            wendu += QString::number(20 + (s * 7 + k) % 20) + QStringLiteral(".5;");
    }
    // CloseRelay rebuilds word with '1' at position n; for n = 1, Left(word, 0) is "". C++ station
    // s = 1 yields 27.5, 28.5, 29.5, 30.5 and up, so words(1) becomes "00011111".
    const QString script = QStringLiteral(R"(
Sub CloseRelay(word, n)
    word = Left(word, n - 1) & "1" & Mid(word, n + 1)
End Sub
Sub Main()
    Dim items, words(), s, k
    items = Split(TheForm.WenduAll, ";")
    ReDim words(TheForm.CjqNum - 1)
    For s = 0 To TheForm.CjqNum - 1
        words(s) = "00000000"
        For k = 0 To 7
            If CDbl(items(s * 8 + k)) > 30 Then CloseRelay words(s), k + 1
        Next
        Customs.Add Right("0000" & (s + 1), 4), words(s)
    Next
End Sub
)");
    runRelayScript(state, wendu, script);
}
BENCHMARK(BM_RelayScriptByRefElements)->Unit(benchmark::kMillisecond);

// A 100,000-character text built one piece at a time (appended in place).
void BM_TextBuiltPieceByPiece(benchmark::State& state)
{
    VirtualClock clock;
    vbs::ScriptEngine engine(clock);
    engine.setLanguage(QStringLiteral("VBScript"));
    // Main appends "x" 100,000 times to one text. The same engine runs it on each iteration.
    engine.addCode(
        QStringLiteral("Sub Main()\n    Dim i, s\n    s = \"\"\n"
                       "    For i = 1 To 100000\n        s = s & \"x\"\n    Next\nEnd Sub\n"));
    for (auto _ : state) {
        const vbs::ScriptError e = engine.run(QStringLiteral("Main"));
        if (e.isError())
            state.SkipWithError(e.description.toStdString().c_str());
    }
}
BENCHMARK(BM_TextBuiltPieceByPiece)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
