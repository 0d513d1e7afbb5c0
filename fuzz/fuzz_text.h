#pragma once

#include "common/text_codec.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The fuzzer's bytes as text, read the way the program reads outside text
// (UTF-8 or GBK, whichever fits).
inline QString fuzzText(const std::uint8_t* data, std::size_t size)
{
    return decodeAuto(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
}
