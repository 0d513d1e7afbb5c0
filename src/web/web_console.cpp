/*
 * Backs the web publishing console. opening loads the fields from settings, networkState maps
 * ChkConnect's result onto the publishing switch and links, and save writes the fields back. The
 * button actions reach the server through WebClient::WebRequest, so each waits for its reply.
 * Every server action starts with PreparePanel, which clears the list, refuses a blank account or
 * password, shows the connection line and sends a test request. DeleteServerData and
 * ShowStatistics send their real request only when the test reply carries the pass mark.
 */
#include "web/web_console.h"

#include "common/text_number.h"
#include "config/setting_keys.h"
#include "web/web_texts.h"

namespace {

QString resultLine(const WebResult& r)
{
    // Reply text and message on one list line, joined by the separator.
    return r.replyText + web_texts::replySeparator() + r.message;
}

} // namespace

WebConsole::WebConsole(const AppContext& ctx, WebClient& client, NetworkProbe& network,
                       ConsoleView& view)
    : ctx_(ctx), client_(client), network_(network), view_(view)
{
}

ConsoleFields WebConsole::opening()
{
    ConsoleFields f;
    f.host = readSetting(ctx_, keys::WebSite);
    f.user = readSetting(ctx_, keys::WebUserName);
    f.password = readSetting(ctx_, keys::WebPassWord);
    // Any nonzero leading number means publishing is on; save writes back "1" or "0".
    f.publish = leadingNumber(readSetting(ctx_, keys::Send2WebYN)) != 0;
    // The user field takes the installation id, replacing the value read just above.
    f.user = InstallationId(network_);
    f.adminLink = web_texts::emptyLink();
    return f;
}

ConsoleNetwork WebConsole::networkState(const QString& hostText)
{
    const ConnectionCheck check = ChkConnect(network_);
    ConsoleNetwork net;
    net.statusLine = check.line;
    // This is nullopt only for NoAdapter and an empty string when Offline.
    net.password = check.publishPassword;
    switch (check.state) {
    case ConnectionCheck::State::Online:
        net.publishSwitch = ConsoleNetwork::Switch::Enable;
        net.browseLink = browseAddress(hostText);
        net.adminLink = adminAddress(hostText);
        break;
    case ConnectionCheck::State::Offline:
        net.publishSwitch = ConsoleNetwork::Switch::Disable;
        break;
    // With no adapter found, the switch is left as it is.
    case ConnectionCheck::State::NoAdapter:
        net.publishSwitch = ConsoleNetwork::Switch::Keep;
        break;
    }
    return net;
}

void WebConsole::save(const ConsoleFields& fields)
{
    writeSetting(ctx_, keys::WebSite, fields.host);
    writeSetting(ctx_, keys::WebUserName, fields.user);
    writeSetting(ctx_, keys::WebPassWord, fields.password);
    writeSetting(ctx_, keys::Send2WebYN, fields.publish ? QStringLiteral("1") : QStringLiteral("0"));
}

WebResult WebConsole::request(const ConsoleFields& fields, const QString& payload)
{
    return client_.WebRequest(fields.host, fields.user, fields.password, payload);
}

std::optional<WebResult> WebConsole::PreparePanel(const ConsoleFields& fields)
{
    view_.clearList();
    // Text made only of blanks counts as empty. nullopt tells callers that no test was sent and
    // that the closing line is already written.
    if (fields.user.trimmed().isEmpty() || fields.password.trimmed().isEmpty()) {
        view_.addLine(web_texts::accountOrPasswordEmpty());
        view_.addLine(web_texts::operationDone());
        return std::nullopt;
    }
    view_.clearList();
    view_.addLine(ChkConnect(network_).line);
    view_.addLine(web_texts::contactingServer());
    const WebResult test = request(fields, operationPayload(WebOperation::Test));
    view_.addLine(resultLine(test));
    return test;
}

void WebConsole::TestServer(const ConsoleFields& fields)
{
    // The closing line is added here only after a test ran; the blank-field path has already
    // written it.
    if (PreparePanel(fields))
        view_.addLine(web_texts::operationDone());
}

void WebConsole::sendAfterTest(const ConsoleFields& fields, WebOperation operation)
{
    const std::optional<WebResult> test = PreparePanel(fields);
    if (!test)
        return;
    // The second request only follows a test the server passed.
    if (test->message.contains(web_texts::testPassedMark()))
        view_.addLine(resultLine(request(fields, operationPayload(operation))));
    // The closing line follows whether or not the test passed.
    view_.addLine(web_texts::operationDone());
}

void WebConsole::DeleteServerData(const ConsoleFields& fields)
{
    // Every reading of the account on the server goes: asked first.
    if (!view_.askYesNo(web_texts::deleteConfirmQuestion(), web_texts::promptTitle())) {
        view_.clearList();
        view_.addLine(web_texts::deleteCancelled());
        view_.addLine(web_texts::operationDone());
        return;
    }
    sendAfterTest(fields, WebOperation::DeleteAll);
}

void WebConsole::ShowStatistics(const ConsoleFields& fields)
{
    sendAfterTest(fields, WebOperation::Statistics);
}

void WebConsole::SetAdminPassword(const ConsoleFields& fields)
{
    const QString account = fields.user.trimmed();
    // The admin password is stored per trimmed account, and the stored value is the dialog's
    // default.
    const SettingKey key = keys::webAdminPassword(account);
    const QString previous = readSetting(ctx_, key);
    const std::optional<QString> answer = view_.inputBox(
        web_texts::adminPasswordPrompt(), web_texts::adminPasswordCaption(), previous);
    QString password = previous;
    // A cancelled or empty answer keeps the previous password and sends nothing, but the question
    // about more settings is still asked.
    if (!answer || answer->isEmpty()) {
        view_.showMessage(web_texts::adminPasswordEmpty(), web_texts::promptTitle());
    } else {
        password = *answer;
        writeSetting(ctx_, key, password);
        // Sent whatever the test gave.
        if (PreparePanel(fields)) {
            view_.addLine(resultLine(
                request(fields, operationPayload(WebOperation::SetAdminPassword, password))));
            view_.addLine(web_texts::operationDone());
        }
    }
    // The link carries the account and the password in use: the new one when entered, otherwise
    // the previous one.
    if (view_.askYesNo(web_texts::moreSettingsQuestion(), web_texts::moreSettingsCaption()))
        view_.openAddress(fields.adminLink + QStringLiteral("?UserId=") + account +
                          QStringLiteral("&AdminPW=") + password);
}
