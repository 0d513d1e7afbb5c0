// Shared main of every test executable: a QCoreApplication (or, when a test
// links the widgets, a QApplication) on the offscreen platform.
#include <QCoreApplication>
#include <gtest/gtest.h>

#ifdef CORVEXA_TEST_WITH_WIDGETS
#include <QApplication>
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
#ifdef CORVEXA_TEST_WITH_WIDGETS
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
