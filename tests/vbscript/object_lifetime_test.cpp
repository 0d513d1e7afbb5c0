// Objects that scripts make and leave referring to each other are freed when
// the engine resets or ends, not kept for the life of the program.
#include "common/virtual_clock.h"
#include "relay/vbscript/script_engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A host object whose lifetime the test watches.
class Token : public vbs::Object {
public:
    // typeName is the only member the test needs; what matters is whether the engine releases its
    // Token.
    QString typeName() const override { return QStringLiteral("Token"); }
};

// Every case builds a reference cycle that reaches the Token, so the Token can only be freed if
// the engine breaks the cycle.
TEST(ScriptObjectLifetime, RingsOfObjectsAreFreedWhenTheEngineResetsOrEnds)
{
    struct Case {
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {"ring of class instances", R"(
Class Node
  Public nextNode, payload
End Class
Dim a, b
Set a = New Node : Set b = New Node
Set a.nextNode = b : Set b.nextNode = a
Set a.payload = Token
Set a = Nothing : Set b = Nothing
)"},
        {"instance holding itself", R"(
Class Node
  Public self, payload
End Class
Dim a
Set a = New Node
Set a.self = a
Set a.payload = Token
)"},
        {"dictionary holding itself", R"(
Dim d
Set d = CreateObject("Scripting.Dictionary")
d.Add "me", d
d.Add "token", Token
)"},
        {"instance in an array in itself", R"(
Class Node
  Public items(1), payload
End Class
Dim a
Set a = New Node
Set a.items(0) = a
Set a.payload = Token
)"},
    };
    // With reset true the test calls the engine's own reset(); with reset false it calls
    // unique_ptr::reset(), which destroys the engine. Both must release the cycle.
    for (const bool reset : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (reset ? " / reset" : " / end"));
            VirtualClock clock;
            auto engine = std::make_unique<vbs::ScriptEngine>(clock);
            ASSERT_TRUE(engine->setLanguage(QStringLiteral("VBScript")));
            std::weak_ptr<vbs::Object> watched;
            {
                // The local shared_ptr goes out of scope at the end of this block, so afterwards
                // only the engine holds the Token.
                auto token = std::make_shared<Token>();
                watched = token;
                engine->addObject(QStringLiteral("Token"), token);
            }
            const vbs::ScriptError error = engine->addCode(QString::fromUtf8(c.code));
            ASSERT_EQ(error.number, 0) << error.description.toStdString();
            if (reset)
                engine->reset();
            else
                engine.reset();
            // The weak pointer has expired only if no strong reference to the Token remains
            // anywhere.
            EXPECT_TRUE(watched.expired());
        }
    }
}

} // namespace
