#pragma once

#include <QString>

// The program's own name and the product and maker texts of its windows.
namespace product {

inline QString programName()
{
    return QStringLiteral("Corvexa");
}
inline QString productName()
{
    return QStringLiteral("Pellumo");
}
inline QString productTitle()
{
    return QStringLiteral("大体积混凝土测温系统");
}
inline QString productSubtitle()
{
    return QStringLiteral("无线分布式温度监测 · USB-HID 通讯版");
}
inline QString maker()
{
    return QStringLiteral("Quorvane 测控技术");
}
// The shipped documents of the ProgramFolder: the user manual, the reference
// of the script language and the description of the script objects.
inline QString userManual()
{
    return QStringLiteral("Corvexa-说明书.html");
}
inline QString vbscriptReference()
{
    return QStringLiteral("vbscrip5.html");
}
inline QString scriptObjectsHelp()
{
    return QStringLiteral("helpThisScr.txt");
}

} // namespace product
