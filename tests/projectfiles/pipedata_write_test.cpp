#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/resource.h>

#include "platform/errors.h"
#include "pipedata_env.h"
#include "projectfiles/file_errors.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

std::vector<std::string> lines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i; (i = bytes.find("\r\n", start)) != std::string::npos; start = i + 2)
        out.push_back(bytes.substr(start, i - start));
    if (start < bytes.size()) out.push_back(bytes.substr(start));
    return out;
}

// Every table entry up to the counts.
void expectSameTables(const Session& a, const Session& b) {
    for (int k : {iv::PipeTypeCount, iv::PipeSizeCount, iv::ValveTypeCount}) ASSERT_EQ(a.IntVars[k], b.IntVars[k]);
    const int T = a.IntVars[iv::PipeTypeCount], S = a.IntVars[iv::PipeSizeCount], V = a.IntVars[iv::ValveTypeCount];
    const PipeDataTables &x = a.pipeData, &y = b.pipeData;
    for (int t = 1; t <= T; ++t) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(x.PipeMaterialTable[t][c], y.PipeMaterialTable[t][c], 1e-9) << t << "," << c;
        EXPECT_EQ(x.PipeTypeNames[t][0], y.PipeTypeNames[t][0]);
        EXPECT_EQ(x.PipeTypeNames[t][1], y.PipeTypeNames[t][1]);
        for (int i = 1; i <= S; ++i) EXPECT_NEAR(x.BoreTable[t][i], y.BoreTable[t][i], 1e-9) << t << "," << i;
    }
    for (int i = 1; i <= S; ++i)
        for (int l = 0; l < 3; ++l) EXPECT_EQ(x.NominalSizes[i][l], y.NominalSizes[i][l]);
    for (int v = 1; v <= V; ++v) {
        EXPECT_EQ(x.FittingNames[v][0], y.FittingNames[v][0]);
        EXPECT_EQ(x.FittingNames[v][1], y.FittingNames[v][1]);
        for (int layer = 0; layer < 3; ++layer)
            for (int i = 1; i <= S; ++i)
                EXPECT_NEAR(x.EqLengthTable[layer][v][i], y.EqLengthTable[layer][v][i], 1e-9) << layer << v << i;
    }
}

class PipeDataWriteTest : public PipeDataTest {
protected:
    // Reads the written file into a second session.
    std::unique_ptr<WitnessedSession> readBack() {
        auto back = std::make_unique<WitnessedSession>();
        back->PdtFolder = s->PdtFolder;
        back->sd[sdv::PipeDataFolder] = prog();
        back->sd[sdv::PipeDataHomeFolder] = prog();
        back->sd[sdv::PipeDataFileName] = s->sd[sdv::PipeDataFileName];
        readPipeDataFile(*back);
        return back;
    }
};

TEST_F(PipeDataWriteTest, WrittenTablesReadBackUnchanged) {
    const auto shipped = std::filesystem::path(QOR_SOURCE_DIR) / "data/program/pipedata/STD_PIPE.PDT";
    std::filesystem::copy_file(shipped, pdtPath("STD_PIPE.PDT"));
    const std::string before = readFile(pdtPath("STD_PIPE.PDT"));
    s->sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
    read();
    ASSERT_TRUE(warnings.empty());
    writePipeDataFile(*s);
    const auto back = readBack();
    EXPECT_TRUE(warnings.empty());
    expectSameTables(*s, *back);
    // The shipped file is in the writer's own layout: only the time differs.
    auto a = lines(before), b = lines(readFile(pdtPath("STD_PIPE.PDT")));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 1; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "line " << i + 1;
    EXPECT_EQ(b[0].size(), 6u); // "hh:mm,"
    EXPECT_EQ(b[0][5], ',');
}

TEST_F(PipeDataWriteTest, BackupCopyAndMessage) {
    PdtBuilder b;
    writePdt(b);
    read();
    s->pipeData.BoreTable[1][1] = 28.5;
    writePipeDataFile(*s);
    EXPECT_EQ(s->sd[sdv::PipeDataBackupPath], pdtPath("TEST.BAK"));
    EXPECT_EQ(readFile(pdtPath("TEST.BAK")), b.text());
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, pdtPath("TEST.PDT") + " updated");
    EXPECT_EQ(ui.host.messages[0].text, pdtPath("TEST.PDT") +
                                            " has been updated with new pipe types/sizes with a backup in " +
                                            pdtPath("TEST.BAK") +
                                            "\r\n\r\nIf you want to amend any of the data, choose 'Options' from the "
                                            "top menu. Click on 'OK' to continue.");
    EXPECT_DOUBLE_EQ(readBack()->pipeData.BoreTable[1][1], 28.5);
    EXPECT_FALSE(std::filesystem::exists(pdtPath("TEST.PDT.tmp")));
}

TEST_F(PipeDataWriteTest, ValuesTooWideForTheirColumnsKeepEveryDigit) {
    PdtBuilder b;
    // Copper on size line 2 gets a 100 mm size where line 1 is below 100 mm.
    b.sizes[1] = {"28", "35", "42", "108"};
    b.bores[1] = {"26.2", "32.6", "39.6", "105"};
    b.sizes[0] = {"25", "32", "40", "50"};
    writePdt(b);
    read();
    ASSERT_TRUE(warnings.empty());
    PipeDataTables& d = s->pipeData;
    d.EqLengthTable[eql::Metres][1][1] = 150;   // 150 m under a 25 mm column
    d.EqLengthTable[eql::Used][1][1] = 150;
    d.EqLengthTable[eql::Feet][2][2] = 199;
    d.BoreTable[2][3] = 100.25;                  // 100 mm bore in a narrow column
    d.PipeMaterialTable[1][pmt::HazenC] = 1200;  // wider than its 3 characters
    d.NominalSizes[3][1] = 100;                  // line 2 value 100 under line 1's 40
    d.NominalSizes[4][1] = 108;
    writePipeDataFile(*s);
    const std::string written = readFile(pdtPath("TEST.PDT"));
    const auto back = readBack();
    expectSameTables(*s, *back);
    EXPECT_DOUBLE_EQ(back->pipeData.EqLengthTable[eql::Metres][1][1], 150);
    EXPECT_DOUBLE_EQ(back->pipeData.BoreTable[2][3], 100.25);
    EXPECT_DOUBLE_EQ(back->pipeData.PipeMaterialTable[1][pmt::HazenC], 1200);
    // The widened column stays lined up in its block.
    const auto l = lines(written);
    const std::string metres1 = l[2 + 2 + 3 + 2 + 2];
    const std::string metres2 = l[2 + 2 + 3 + 2 + 3];
    EXPECT_EQ(metres1.find(','), metres2.find(',')) << metres1 << "\n" << metres2;
    EXPECT_EQ(metres1.substr(0, metres1.find(',')), "150.00");
}

// A value read with its warning and used is written so that the next read
// takes it as it was written. fmtNum writes a whole part of 10,000,000 or more
// in exponent form with its decimals after it ("1E+08.00"), which the next
// read refused as no number, so that the project could not be calculated.
TEST_F(PipeDataWriteTest, EveryValueWrittenReadsBackAsWritten) {
    using Field = std::function<std::string&(PdtBuilder&)>;
    using Table = std::function<double(const Session&)>;
    const Field metresNarrow = [](PdtBuilder& b) -> std::string& { return b.metres[1][0]; };
    const Field metresLast = [](PdtBuilder& b) -> std::string& { return b.metres[0][3]; };
    const Table metresNarrowAt = [](const Session& x) { return x.pipeData.EqLengthTable[eql::Metres][2][1]; };
    const Table metresLastAt = [](const Session& x) { return x.pipeData.EqLengthTable[eql::Metres][1][4]; };
    const struct Case {
        const char* typed;   // in the file first read
        Field field;
        Table value;
        double readBack;     // the value after writing and reading again
        const char* written; // as the writer writes it, blanks aside
    } cases[] = {
        {"10000000", metresNarrow, metresNarrowAt, 1e7, "1E+07"},
        {"1e8", metresNarrow, metresNarrowAt, 1e8, "1E+08"},
        {"1e30", metresLast, metresLastAt, 1e30, "1E+30"},
        {"-1e8", metresLast, metresLastAt, -1e8, "-1E+08"},
        {"12345679", metresLast, metresLastAt, 12345679, "1.2345679E+07"},
        {"9999999.999", metresLast, metresLastAt, 1e7, "1E+07"},
        {"9999999", metresLast, metresLastAt, 9999999, "9999999.00"},
        {"250", metresNarrow, metresNarrowAt, 250, "250.00"},
        {"-5.5", metresNarrow, metresNarrowAt, -5.5, "-5.50"},
        {"0.004", metresNarrow, metresNarrowAt, 0, "0.00"},
        {"1e8", [](PdtBuilder& b) -> std::string& { return b.feet[0][1]; },
         [](const Session& x) { return x.pipeData.EqLengthTable[eql::Feet][1][2]; }, 1e8, "1E+08"},
        {"123456789", [](PdtBuilder& b) -> std::string& { return b.feet[0][1]; },
         [](const Session& x) { return x.pipeData.EqLengthTable[eql::Feet][1][2]; }, 123456790, "1.2345679E+08"},
        {"2e7", [](PdtBuilder& b) -> std::string& { return b.bores[0][2]; },
         [](const Session& x) { return x.pipeData.BoreTable[1][3]; }, 2e7, "2E+07"},
        {"1e8", [](PdtBuilder& b) -> std::string& { return b.types[0].c; },
         [](const Session& x) { return x.pipeData.PipeMaterialTable[1][pmt::HazenC]; }, 1e8, "1E+08"},
        {"3e7", [](PdtBuilder& b) -> std::string& { return b.types[1].factor; },
         [](const Session& x) { return x.pipeData.PipeMaterialTable[2][pmt::CFactor]; }, 3e7, "3E+07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PdtBuilder b;
        c.field(b) = c.typed;
        writePdt(b);
        read();
        ASSERT_EQ(counts(iv::PipeSizeCount), 4) << "read, with its warning";
        writePipeDataFile(*s);
        const std::string written = readFile(pdtPath("TEST.PDT"));
        PdtBuilder again = b;
        // The written file, value by value in the builder's places.
        const auto l = lines(written);
        ASSERT_EQ(l.size(), 15u);
        auto fieldsOf = [](const std::string& line) {
            std::vector<std::string> f;
            std::size_t start = 0;
            for (std::size_t i; (i = line.find(',', start)) != std::string::npos; start = i + 1)
                f.push_back(line.substr(start, i - start));
            f.push_back(line.substr(start));
            for (auto& v : f) {
                while (!v.empty() && v.front() == ' ') v.erase(0, 1);
                while (!v.empty() && v.back() == ' ') v.pop_back();
            }
            return f;
        };
        again.types = {};
        for (int k = 2; k <= 3; ++k) {
            const auto f = fieldsOf(l[std::size_t(k)]);
            again.types.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
        }
        for (int k = 0; k < 2; ++k) again.bores[std::size_t(k)] = fieldsOf(l[std::size_t(7 + k)]);
        for (int k = 0; k < 2; ++k) again.metres[std::size_t(k)] = fieldsOf(l[std::size_t(11 + k)]);
        for (int k = 0; k < 2; ++k) again.feet[std::size_t(k)] = fieldsOf(l[std::size_t(13 + k)]);
        EXPECT_EQ(c.field(again), c.written) << written;

        auto back = readBack();
        ASSERT_EQ(back->IntVars[iv::PipeSizeCount], 4) << "the written file is read";
        EXPECT_EQ(c.value(*back), c.readBack);
        // Written again from what was read, the file is the same: nothing drifts.
        ui.attach(*back);
        back->NewLine = "\r\n";
        writePipeDataFile(*back);
        const auto l2 = lines(readFile(pdtPath("TEST.PDT")));
        ASSERT_EQ(l2.size(), l.size());
        for (std::size_t k = 1; k < l.size(); ++k) EXPECT_EQ(l2[k], l[k]) << "line " << k + 1;
    }
}

// The reader changes a roughness outside 0.0001 to 0.99 mm to 0.046 with its
// warning, so a roughness of 10,000,000 or more reaches the writer only from
// the tables. It is written in its column in a form the reader takes, never
// in fmtNum's "1E+07.0000", which the next read refused as no number, with
// the whole file.
TEST_F(PipeDataWriteTest, ARoughnessBeyondTheWholeDigitsIsWrittenAsTheReaderTakesIt) {
    const struct {
        double roughness;
        const char* written; // the field between its commas, blanks and all
    } cases[] = {{0.046, "0.0460"},          {9999999, "9.999999E+06"}, {1e7, " 1E+07"},
                 {12345679, "1.2345679E+07"}, {-2e7, "-2E+07"},         {1e30, " 1E+30"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        PdtBuilder b;
        writePdt(b);
        read();
        s->pipeData.PipeMaterialTable[1][pmt::Roughness] = c.roughness;
        writePipeDataFile(*s);
        const std::string type1 = lines(readFile(pdtPath("TEST.PDT")))[2];
        std::size_t at = 0;
        for (int comma = 0; comma < 3; ++comma) at = type1.find(',', at) + 1;
        EXPECT_EQ(type1.substr(at, type1.find(',', at) - at), c.written) << type1;

        // Read again, with its warning where it is out of range.
        warnings.clear();
        s->IntVars[iv::PipeSizeCount] = 0;
        read();
        const Session* back = s.get();
        ASSERT_EQ(back->IntVars[iv::PipeSizeCount], 4) << "the written file is read";
        const bool inRange = c.roughness >= 0.0001 && c.roughness <= 0.99;
        ASSERT_EQ(problems().size(), inRange ? 0u : 1u);
        if (!inRange) { EXPECT_EQ(problems()[0].rfind("[Error 24] Roughness =", 0), 0u) << problems()[0]; }
        EXPECT_DOUBLE_EQ(back->pipeData.PipeMaterialTable[1][pmt::Roughness], 0.046);
        EXPECT_DOUBLE_EQ(back->pipeData.PipeMaterialTable[1][pmt::HazenC], 120);
        EXPECT_EQ(back->pipeData.PipeTypeNames[1][1], "Medium steel");
    }
}

TEST_F(PipeDataWriteTest, LongAbbreviationsAreCutToThree) {
    PdtBuilder b;
    writePdt(b);
    read();
    s->pipeData.PipeTypeNames[1][0] = "ABCD";
    s->pipeData.PipeTypeNames[2][0] = "C";
    writePipeDataFile(*s);
    const auto l = lines(readFile(pdtPath("TEST.PDT")));
    EXPECT_EQ(l[2], " 1,120,1.000,0.0460,1,ABC,Medium steel");
    EXPECT_EQ(l[3], " 2,140,1.330,0.0015,2,C  ,Copper");
    EXPECT_EQ(readBack()->pipeData.PipeTypeNames[1][0], "ABC");
}

TEST_F(PipeDataWriteTest, TextsThatWouldSplitAValueAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* what;
        void (*change)(PipeDataTables&);
    };
    const Case cases[] = {
        {"comma in a type name", [](PipeDataTables& d) { d.PipeTypeNames[2][1] = "Copper, half hard"; }},
        {"line break in a type name", [](PipeDataTables& d) { d.PipeTypeNames[1][1] = "Steel\r\nheavy"; }},
        {"comma in an abbreviation", [](PipeDataTables& d) { d.PipeTypeNames[1][0] = "M,S"; }},
        {"comma in a valve name", [](PipeDataTables& d) { d.FittingNames[2][1] = "Gate valve, flanged"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PdtBuilder b;
        writePdt(b);
        std::filesystem::remove(pdtPath("TEST.BAK"));
        read();
        c.change(s->pipeData);
        ui.host.clear();
        EXPECT_THROW(writePipeDataFile(*s), QorError);
        EXPECT_EQ(readFile(pdtPath("TEST.PDT")), b.text());
        EXPECT_FALSE(std::filesystem::exists(pdtPath("TEST.BAK")));
        EXPECT_TRUE(ui.host.messages.empty());
    }
}

// Tables whose text the reader would refuse (a control character in a
// name, a value longer than any a file holds, a bore below 0) are not
// written: the error names the file and the line, and the file and its
// backup stay as they were.
TEST_F(PipeDataWriteTest, TablesThatWouldNotReadBackAreRefusedBeforeAnythingIsWritten) {
    const struct {
        const char* what;
        void (*change)(PipeDataTables&);
        const char* told;
    } cases[] = {
        {"a control character in a type name", [](PipeDataTables& d) { d.PipeTypeNames[2][1] = "Copper\x01"; },
         "Line 4 holds binary data"},
        {"a fitting name of 300 letters", [](PipeDataTables& d) { d.FittingNames[1][1] = std::string(300, 'E'); },
         "holds a value of 300 characters"},
        {"a bore below 0", [](PipeDataTables& d) { d.BoreTable[2][3] = -1; }, "holds the bore -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PdtBuilder b;
        writePdt(b);
        std::filesystem::remove(pdtPath("TEST.BAK"));
        read();
        c.change(s->pipeData);
        ui.host.clear();
        try {
            writePipeDataFile(*s);
            ADD_FAILURE() << "written";
        } catch (const QorError& e) {
            EXPECT_NE(e.description().find(pdtPath("TEST.PDT")), std::string::npos) << e.description();
            EXPECT_NE(e.description().find(c.told), std::string::npos) << e.description();
            EXPECT_NE(e.description().find("Nothing has been written"), std::string::npos) << e.description();
        }
        EXPECT_EQ(readFile(pdtPath("TEST.PDT")), b.text());
        EXPECT_FALSE(std::filesystem::exists(pdtPath("TEST.BAK")));
        EXPECT_TRUE(ui.host.messages.empty());
    }
}

// A write that fails while the backup is copied or the file is written
// leaves the earlier backup and the file as they were, and the error names
// the cause: the system's file-size limit for the backup copy (a real
// write), a full disk for the file.
TEST_F(PipeDataWriteTest, FullDiskKeepsTheOldBackupAndTheFile) {
    const auto shipped = std::filesystem::path(QOR_SOURCE_DIR) / "data/program/pipedata/STD_PIPE.PDT";
    std::filesystem::copy_file(shipped, pdtPath("STD_PIPE.PDT"));
    writeFile(pdtPath("STD_PIPE.BAK"), "the earlier backup\r\n");
    const std::string before = readFile(pdtPath("STD_PIPE.PDT"));
    ASSERT_GT(before.size(), 2048u);
    s->sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
    read();
    s->pipeData.BoreTable[1][1] += 0.5;
    const auto folderFiles = [&] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(prog() + "/pipedata"))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto expectUnchanged = [&](const QorError& e) {
        EXPECT_EQ(e.number(), 57);
        EXPECT_EQ(e.description().rfind("File too large: the backup ", 0), 0u) << e.description();
        EXPECT_EQ(readFile(pdtPath("STD_PIPE.PDT")), before);
        EXPECT_EQ(readFile(pdtPath("STD_PIPE.BAK")), "the earlier backup\r\n");
        EXPECT_EQ(folderFiles(), (std::vector<std::string>{"STD_PIPE.BAK", "STD_PIPE.PDT"}));
        EXPECT_TRUE(ui.host.messages.empty());
    };

    {
        SCOPED_TRACE("the backup copy");
        struct rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 2048;
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::optional<QorError> caught;
        try {
            writePipeDataFile(*s);
        } catch (const QorError& e) {
            caught = e;
        }
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
        ASSERT_TRUE(caught);
        expectUnchanged(*caught);
    }
    {
        SCOPED_TRACE("the file");
        s->hosts.fileFault = [](FileStep step, const std::string&, std::size_t done) {
            return step == FileStep::Write && done >= 1024 ? ENOSPC : 0;
        };
        std::optional<QorError> caught;
        try {
            writePipeDataFile(*s);
        } catch (const QorError& e) {
            caught = e;
        }
        ASSERT_TRUE(caught);
        EXPECT_EQ(caught->number(), 61);
        EXPECT_EQ(caught->description().rfind("Disk full: ", 0), 0u) << caught->description();
        EXPECT_EQ(readFile(pdtPath("STD_PIPE.PDT")), before);
        EXPECT_EQ(readFile(pdtPath("STD_PIPE.BAK")), before); // the backup of this write, complete
        EXPECT_EQ(folderFiles(), (std::vector<std::string>{"STD_PIPE.BAK", "STD_PIPE.PDT"}));
    }
}

TEST_F(PipeDataWriteTest, WritingBeforeAnyReadIsRefused) {
    EXPECT_THROW(writePipeDataFile(*s), QorError);
}

} // namespace
} // namespace qor::test
