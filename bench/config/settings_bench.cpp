// A patrol reads the per-collector keys of ExtraSettings for every station it
// reads, four per station, and nothing is cached: every read goes to the file.
// These measure one read and one write on a file with the sections of 255
// collectors, in both encodings. A read looks its key up in the file's bytes;
// BM_ReadByParsingTheWholeFile is the same read through the full document (the
// way a write reads the file), for comparison.
#include "common/text_codec.h"
#include "config/ini_document.h"
#include "config/ini_file.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString collectorId(int n)
{
    return QString::number(1000 + n).rightJustified(4, u'0');
}

QString fullSiteFile(const QString& value = "0.5,0,0,-1.25,0,0,0,0")
{
    QString text =
        QString::fromUtf8("[工程信息]\r\n工程名称=某大坝二期工程\r\n检测单位=质检站\r\n");
    const char* sections[] = {"adjust", "YingShe_Val", "YingShe_IsUsed", "YingShe_To"};
    for (const char* section : sections) {
        text += QString("[%1]\r\n").arg(section);
        for (int n = 0; n < 255; ++n)
            text += collectorId(n) + "=" + value + "\r\n";
    }
    return text;
}

struct SiteFile {
    QTemporaryDir dir;
    QString path;
    explicit SiteFile(TextEncoding encoding, const QString& value = "0.5,0,0,-1.25,0,0,0,0")
        : path(dir.filePath("add_setting.ini"))
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(encodeText(fullSiteFile(value), encoding));
    }
};

void BM_ReadPerCollectorKey(benchmark::State& state)
{
    SiteFile file(static_cast<TextEncoding>(state.range(0)));
    const QString key = collectorId(254);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadIniValue(file.path, "YingShe_To", key, QString()));
}
BENCHMARK(BM_ReadPerCollectorKey)
    ->Arg(static_cast<int>(TextEncoding::Utf8))
    ->Arg(static_cast<int>(TextEncoding::Gbk))
    ->Unit(benchmark::kMicrosecond);

// The key of the last collector, as the full document reads it: the whole file
// read, decoded and split into lines.
void BM_ReadByParsingTheWholeFile(benchmark::State& state)
{
    SiteFile file(static_cast<TextEncoding>(state.range(0)));
    const QString key = collectorId(254);
    for (auto _ : state) {
        QFile f(file.path);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(IniDocument::fromBytes(f.readAll()).value("YingShe_To", key));
    }
}
BENCHMARK(BM_ReadByParsingTheWholeFile)
    ->Arg(static_cast<int>(TextEncoding::Utf8))
    ->Arg(static_cast<int>(TextEncoding::Gbk))
    ->Unit(benchmark::kMicrosecond);

// After the first patrol of a site every per-collector key is in the file with
// an empty value (the default written back); reading one leaves the file alone.
void BM_ReadEmptyPerCollectorKey(benchmark::State& state)
{
    SiteFile file(static_cast<TextEncoding>(state.range(0)), "");
    const QString key = collectorId(254);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadIniValue(file.path, "YingShe_To", key, QString()));
}
BENCHMARK(BM_ReadEmptyPerCollectorKey)
    ->Arg(static_cast<int>(TextEncoding::Utf8))
    ->Arg(static_cast<int>(TextEncoding::Gbk))
    ->Unit(benchmark::kMicrosecond);

void BM_WritePerCollectorKey(benchmark::State& state)
{
    SiteFile file(static_cast<TextEncoding>(state.range(0)));
    const QString key = collectorId(128);
    int i = 0;
    for (auto _ : state)
        WriteIniValue(file.path, "adjust", key, QString("%1,0,0,0,0,0,0,0").arg(++i % 10));
}
BENCHMARK(BM_WritePerCollectorKey)
    ->Arg(static_cast<int>(TextEncoding::Utf8))
    ->Arg(static_cast<int>(TextEncoding::Gbk))
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
