/*
 * Tests the protocol helpers that need no server or event loop: base and full request addresses,
 * the six-digit nonce, the payloads of the server operations, how a reply body is split and judged
 * against the account, decoding of reply bytes in UTF-8 or GBK, and the page links shown to the
 * user.
 */
#include "common/text_codec.h"
#include "web/web_protocol.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct BaseCase {
    const char* host;
    const char* base;
};

TEST(WebProtocol, BaseAddressFollowsTheHostText)
{
    const BaseCase cases[] = {
        {"", ""},
        {"data.example.cn", "http://data.example.cn/ZelkWebData/DtoSvr.asp?"},
        {"data.example.cn/", "http://data.example.cn/ZelkWebData/DtoSvr.asp?"},
        // The scheme in capitals and a final slash: neither is added again.
        {"HTTP://Data.Example.cn/", "HTTP://Data.Example.cn/ZelkWebData/DtoSvr.asp?"},
        {"http://10.0.0.8:8080", "http://10.0.0.8:8080/ZelkWebData/DtoSvr.asp?"},
        // "http://" anywhere in the text counts.
        {"proxy/http://x", "proxy/http://x/ZelkWebData/DtoSvr.asp?"},
        // An address typed with https keeps it.
        {"https://secure.example.cn", "https://secure.example.cn/ZelkWebData/DtoSvr.asp?"},
    };
    for (const BaseCase& c : cases)
        EXPECT_EQ(requestBase(QString::fromUtf8(c.host)), QString::fromUtf8(c.base)) << c.host;
}

// The address is the base, then "MyArg=", then account, password, payload and nonce joined by "@";
// nonce 42 is zero-padded to "000042".
TEST(WebProtocol, RequestAddressLayout)
{
    EXPECT_EQ(requestAddress(QStringLiteral("h.cn"), QStringLiteral("4711"),
                             QStringLiteral("192_168_1_20"), QStringLiteral("0|0|0"), 42),
              QStringLiteral("http://h.cn/ZelkWebData/DtoSvr.asp?MyArg=4711@192_168_1_20@0|0|0@000042"));
    EXPECT_EQ(nonceText(0), QStringLiteral("000000"));
    EXPECT_EQ(nonceText(999999), QStringLiteral("999999"));
}

// All 2000 draws must lie in 0..999999 and print as six digits, and more than 1900 must be
// distinct.
TEST(WebProtocol, NoncesStayInRangeAndVary)
{
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int n = drawNonce();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 999999);
        ASSERT_EQ(nonceText(n).size(), 6);
        seen.insert(n);
    }
    // Back-to-back draws (same clock tick) differ.
    EXPECT_GT(seen.size(), 1900u);
}

// Each plain operation is its code followed by thirteen "|0" fields, 14 fields in all. Setting the
// admin password puts the password second and fourteen zeros after it, 16 fields.
TEST(WebProtocol, OperationPayloads)
{
    const QString zeros13 = QStringLiteral("|0").repeated(13);
    EXPECT_EQ(operationPayload(WebOperation::Test), QStringLiteral("0") + zeros13);
    EXPECT_EQ(operationPayload(WebOperation::DeleteAll), QStringLiteral("2") + zeros13);
    EXPECT_EQ(operationPayload(WebOperation::Statistics), QStringLiteral("4") + zeros13);
    const QString admin = operationPayload(WebOperation::SetAdminPassword, QStringLiteral("abc12"));
    EXPECT_EQ(admin, QStringLiteral("3|abc12") + QStringLiteral("|0").repeated(14));
    EXPECT_EQ(admin.split(QLatin1Char('|')).size(), 16);
    EXPECT_EQ(operationPayload(WebOperation::Test).split(QLatin1Char('|')).size(), 14);
}

struct ReplyCase {
    const char* body;
    const char* user;
    bool ok;
    const char* replyText;
    const char* message;
};

// A reply needs three "|" fields, and extra fields are allowed. The first field must contain the
// account, case-sensitively, and the second becomes replyText even when verification fails. Fewer
// fields give the bad-reply message with an empty text, and line breaks inside fields are kept.
TEST(WebProtocol, RepliesAreJudgedByTheirFields)
{
    const ReplyCase cases[] = {
        {"A1|OK|0", "A1", true, "OK", "服务器正常应答。"},
        // Containment, not equality.
        {"id=xA1x|OK|0|extra", "A1", true, "OK", "服务器正常应答。"},
        {"B2|OK|0", "A1", false, "OK", "验证失败。"},
        {"a1|OK|0", "A1", false, "OK", "验证失败。"}, // case-sensitive
        {"A1|OK", "A1", false, "", "服务器应答错误或无应答。"},
        {"", "A1", false, "", "服务器应答错误或无应答。"},
        {"<html>error</html>", "A1", false, "", "服务器应答错误或无应答。"},
        // An empty account matches any first field.
        {"whatever|OK|0", "", true, "OK", "服务器正常应答。"},
        // Line breaks stay inside the fields.
        {"A1\r\n|line 1\r\nline 2|0\r\n", "A1", true, "line 1\r\nline 2", "服务器正常应答。"},
    };
    for (const ReplyCase& c : cases) {
        const WebResult r = interpretReply(QString::fromUtf8(c.body), QString::fromUtf8(c.user));
        EXPECT_EQ(r.ok, c.ok) << c.body;
        EXPECT_EQ(r.replyText, QString::fromUtf8(c.replyText)) << c.body;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.body;
    }
}

// The same body text must come back whether its bytes arrive in UTF-8 or in GBK.
TEST(WebProtocol, ReplyBodiesInEitherEncoding)
{
    const QString text = QStringLiteral("A1|访问次数：3|0");
    EXPECT_EQ(replyBodyText(text.toUtf8()), text);
    EXPECT_EQ(replyBodyText(encodeText(text, TextEncoding::Gbk)), text);
}

TEST(WebProtocol, PageAddressesUseTheHostAsTyped)
{
    EXPECT_EQ(browseAddress(QStringLiteral("web.cn")), QStringLiteral("http://web.cn/ZelkWebData/"));
    EXPECT_EQ(adminAddress(QStringLiteral("web.cn")),
              QStringLiteral("http://web.cn/ZelkWebData/Admin.asp"));
    // Unlike the requests, the links do not look for a scheme already typed.
    EXPECT_EQ(browseAddress(QStringLiteral("http://web.cn")),
              QStringLiteral("http://http://web.cn/ZelkWebData/"));
    EXPECT_EQ(adminSetupAddress(QStringLiteral("web.cn"), QStringLiteral("4711"), QStringLiteral("pw9")),
              QStringLiteral("http://web.cn/ZelkWebData/Admin.asp?UserId=4711&AdminPW=pw9"));
}

} // namespace
