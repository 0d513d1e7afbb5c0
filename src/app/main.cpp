#include "common/app_context.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const AppContext context = AppContext::fromCommandLine(QCoreApplication::arguments());
    std::printf("corvexa %s: ProgramFolder %s\n", CORVEXA_VERSION,
                context.programFolder().toLocal8Bit().constData());
    std::printf("The build works. The program arrives with the main screen.\n");
    return 0;
}
