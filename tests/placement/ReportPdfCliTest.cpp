// The report as a PDF from tavro-cli: the printout's pages, read back with poppler's tools.
#include "core/Connection.h"

#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Text as compared with what pdftotext reads: the font's character map names some characters by
// their radicals (U+2F00 on, and U+2ED4 门 and U+2EDA 页 of the radicals supplement), which
// compatibility normalisation maps back, full-width punctuation included, on both sides.
QString Plain(const QString& text) {
  return text.normalized(QString::NormalizationForm_KC).replace(QChar(0x2ED4), QChar(0x95E8)).replace(QChar(0x2EDA), QChar(0x9875));
}

class ReportPdfCli : public ::testing::Test {
protected:
  void SetUp() override {
    Dir.InstallScripts();
    ASSERT_EQ(RunCli(Dir.Base(), {"init"}).Code, 0);
    TConnection c;
    c.Open(Dir.DataPath() + "db/Tavro.db");
    c.ExecSQL(QStringLiteral("insert into tavro_projects(id,project_name,levels,compute_model,hide,created_at) values(1,'甲公司',5,2,0,'2024-01-02 00:00:00');"
                             "insert into tavro_depts(id,project_id,dept_name) values(1,1,'%1');"
                             "insert into tavro_positions(id,dept_id,pos_name,sal_grade) values(1,1,'%2',50);")
                  .arg(LongDept, LongPosition));
    // 130 placed employees, every third one matched but not placed
    c.ExecSQL("insert into tavro_salary(project_id,staff_code,staff_name,staff_class,compute_salary,position_id,dept_id,sal_level,result_salary) "
              "with recursive n(i) as (select 1 union all select i+1 from n where i<130) "
              "select 1, printf('E%03d',i), '员工'||printf('%03d',i), '正式', 3000+i*10, 1, 1, "
              "case when i%3=0 then null else 2 end, case when i%3=0 then null else 3300 end from n");
    c.Close();
  }

  const QString LongDept = QStringLiteral("集团总部人力资源与行政管理中心薪酬福利与绩效考核部");
  const QString LongPosition = QStringLiteral("高级人力资源业务合作伙伴兼薪酬福利与绩效考核主管");
  TTempDataDir Dir;
  QTemporaryDir Files;
};

TEST_F(ReportPdfCli, ThePagesOfThePrintoutWithTheFontEmbedded) {
  const QString file = Files.filePath("报表.pdf");
  const TCliRun r = RunCli(Dir.Base(), {"export-report", file, "--project", "1"});
  ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Out, QStringLiteral("已导出 130 条到 ") + QDir::toNativeSeparators(file) + "\n");
  EXPECT_EQ(r.Err, QString());
  EXPECT_EQ(QDir(Files.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"报表.pdf"});

  const QRegularExpressionMatch pagesLine = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Tool("pdfinfo", {file}));
  ASSERT_TRUE(pagesLine.hasMatch()) << "pdfinfo (poppler-utils) reads the file";
  const int pages = pagesLine.captured(1).toInt();
  ASSERT_GT(pages, 1) << "130 rows need several pages";

  // every page has the title and its number; every code and both long names are there whole
  QString all;
  for (int page = 1; page <= pages; ++page) {
    const QString text = Plain(Tool("pdftotext", {"-enc", "UTF-8", "-f", QString::number(page), "-l", QString::number(page), file, "-"}));
    EXPECT_TRUE(text.contains(Plain(QStringLiteral("员工薪酬套档结果报表")))) << "page " << page;
    EXPECT_TRUE(text.contains(Plain(QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages)))) << "page " << page;
    EXPECT_TRUE(text.contains(Plain(QStringLiteral("项目：甲公司")))) << "page " << page;
    all += text;
  }
  const QString joined = QString(all).remove(QRegularExpression(QStringLiteral("\\s")));
  EXPECT_GE(joined.count(Plain(LongDept)), 130) << "a long name is printed whole";
  EXPECT_GE(joined.count(Plain(LongPosition)), 130);
  // codes of letters and digits keep their digits in the text layer
  for (int i = 1; i <= 130; ++i) EXPECT_TRUE(joined.contains(QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0')))) << i;

  // every font is embedded, so any reader shows the Chinese text
  const QStringList fonts = Tool("pdffonts", {file}).split('\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_FALSE(fonts.isEmpty());
  for (const QString& font : fonts) {
    const QStringList columns = font.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 7) << font.toStdString();
    EXPECT_EQ(columns[columns.size() - 5], "yes") << "embedded: " << font.toStdString();
  }
}

TEST_F(ReportPdfCli, AFailedPdfWritesNothingAndSaysWhy) {
  const QString old = Files.filePath("old.pdf");
  WriteAll(old, "previous export");
  const QString missing = Files.filePath("no/such/folder/r.pdf");
  const TCliRun r = RunCli(Dir.Base(), {"export-report", missing, "--project", "1"});
  EXPECT_NE(r.Code, 0);
  EXPECT_EQ(r.Err, QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(missing) + "\n");
  EXPECT_EQ(r.Out, QString());
  EXPECT_EQ(QDir(Files.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"old.pdf"});
  EXPECT_EQ(ReadAll(old), QByteArray("previous export"));
}

} // namespace
