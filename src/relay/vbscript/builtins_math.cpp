/*
 * Implements the math built-ins and registers them through addMathBuiltins. Each function turns
 * its argument into a double with number(), which rejects Null and converts Empty and numeric
 * strings through numericOperand. Sqr and Log check their domain up front, while the others pass
 * their result through checked() to turn NaN and infinity into script errors. Rnd keeps its seed
 * and its last result on the Interpreter, so all calls in a script share one sequence.
 */
#include "relay/vbscript/builtins.h"

#include "relay/vbscript/convert.h"
#include "relay/vbscript/interpreter.h"
#include "relay/vbscript/script_error.h"

#include <cmath>
#include <cstring>

namespace vbs {

namespace {

double number(Args a)
{
    if (a[0].isNull())
        raise(err::InvalidNull);
    return toDouble(numericOperand(a[0]));
}

// NaN raises InvalidCall and an infinite result raises Overflow; for example Exp(1000) gives
// infinity and raises Overflow.
Value checked(double r)
{
    if (std::isnan(r))
        raise(err::InvalidCall);
    if (!std::isfinite(r))
        raise(err::Overflow);
    return Value::dbl(r);
}

Value fnSqr(Interpreter&, Args a)
{
    const double d = number(a);
    if (d < 0)
        raise(err::InvalidCall);
    return Value::dbl(std::sqrt(d));
}

Value fnExp(Interpreter&, Args a)
{
    return checked(std::exp(number(a)));
}

Value fnLog(Interpreter&, Args a)
{
    const double d = number(a);
    if (d <= 0)
        raise(err::InvalidCall);
    return Value::dbl(std::log(d));
}

Value fnSin(Interpreter&, Args a)
{
    return checked(std::sin(number(a)));
}

Value fnCos(Interpreter&, Args a)
{
    return checked(std::cos(number(a)));
}

Value fnTan(Interpreter&, Args a)
{
    return checked(std::tan(number(a)));
}

Value fnAtn(Interpreter&, Args a)
{
    return checked(std::atan(number(a)));
}

// The 24-bit linear congruential generator of the original Rnd.
Value fnRnd(Interpreter& in, Args a)
{
    std::uint32_t& seed = in.randomSeed();
    // With no argument Rnd behaves as if given a positive number and advances the sequence once.
    const double x = hasArg(a, 0) ? number(a) : 1.0;
    // Zero repeats the previous result without advancing the seed.
    if (x == 0)
        return Value::single(in.lastRandom());
    // A negative argument reseeds from the bit pattern of the number as a float, so the same
    // negative value restarts the same sequence.
    if (x < 0) {
        const float f = static_cast<float>(x);
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        seed = (bits + (bits >> 24)) & 0xFFFFFF;
    }
    // Only 24 bits are kept, so the seed stays below 16777216 and dividing by 2^24 gives a value
    // in [0, 1).
    seed = (seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFF;
    in.lastRandom() = static_cast<float>(seed) / 16777216.0f;
    return Value::single(in.lastRandom());
}

} // namespace

void addMathBuiltins(std::vector<Builtin>& out)
{
    // Each entry gives the lower-case name, the handler, and the minimum and maximum argument
    // counts; Rnd is the only entry here that accepts zero arguments.
    out.insert(out.end(), {
                              {"sqr", fnSqr, 1, 1},
                              {"exp", fnExp, 1, 1},
                              {"log", fnLog, 1, 1},
                              {"sin", fnSin, 1, 1},
                              {"cos", fnCos, 1, 1},
                              {"tan", fnTan, 1, 1},
                              {"atn", fnAtn, 1, 1},
                              {"rnd", fnRnd, 0, 1},
                          });
}

} // namespace vbs
