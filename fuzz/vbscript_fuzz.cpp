// The script engine: lexer, parser and interpreter on any script text, with a
// small step budget so that endless loops end quickly.
#include "common/virtual_clock.h"
#include "fuzz_text.h"
#include "relay/vbscript/script_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    VirtualClock clock;
    vbs::ScriptEngine engine(clock);
    engine.setLanguage(QStringLiteral("VBScript"));
    engine.setStepBudget(20'000);
    engine.setMaxDepth(64);
    engine.addCode(fuzzText(data, size));
    engine.run(QStringLiteral("Main"));
    return 0;
}
