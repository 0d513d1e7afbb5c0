/*
 * Validates and converts relay commands: a controller ID of four digits is split into two
 * two-digit numbers, and a word of eight 0/1 characters becomes eight relay states and then a bit
 * mask. relayCommandProblem runs both checks and returns the refusal text.
 */
#include "relay/relay_command_rules.h"

#include "relay/relay_texts.h"

std::optional<HardwareId> relayControllerAddress(const QString& idText)
{
    const QString id = idText.trimmed();
    if (id.size() != 4)
        return std::nullopt;
    for (const QChar c : id) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // For example " 0223 " gives HardwareId{2, 23}; toInt cannot fail here because every character
    // was checked above.
    return HardwareId{id.left(2).toInt(), id.right(2).toInt()};
}

bool isControlWord(const QString& word)
{
    if (word.size() != 8)
        return false;
    for (const QChar c : word) {
        if (c != u'0' && c != u'1')
            return false;
    }
    return true;
}

std::array<bool, 8> relayStates(const QString& word)
{
    std::array<bool, 8> closed{};
    for (int n = 0; n < 8 && n < word.size(); ++n)
        closed[std::size_t(n)] = word[n] == u'1';
    return closed;
}

std::uint8_t relayMask(const std::array<bool, 8>& closed)
{
    std::uint8_t mask = 0;
    for (std::size_t n = 0; n < closed.size(); ++n) {
        // Relay n# is index n-1, so the word 10000001 sets bits 0 and 7, giving mask 0x81.
        if (closed[n])
            mask = static_cast<std::uint8_t>(mask | (1u << n));
    }
    return mask;
}

QString relayCommandProblem(const QString& idText, const QString& word)
{
    if (!relayControllerAddress(idText))
        return relay_texts::badControllerId() + idText;
    if (!isControlWord(word))
        return relay_texts::badControlWord() + word;
    return {};
}
