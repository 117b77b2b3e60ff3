#include "app/application.h"
#include "support/scripted_host.h"
#include "support/shared.h"

#include <gtest/gtest.h>
#include <optional>

namespace velmora::testing {
namespace {

class SummaryTest : public ::testing::Test {
protected:
    /// A run with `options` behind those that name a.mdb and the summary s.json in the folder.
    RunOutcome Run(const std::string& options)
    {
        Application application(host);
        host.onLine = [&](std::string_view line) {
            if (options.ends_with("cancelled") && line.starts_with("Import XML: Approx."))
                application.Cancel();
        };
        application.Form_Load("+quiet mdb=" + in + "a.mdb summary=" + in + "s.json " + options);
        return application.Convert();
    }
    /// What the summary at `path` says, in one line; why it is none, when it breaks the schema.
    static std::string Read(const std::filesystem::path& path)
    {
        const ProcessResult check = RunPython({VELMORA_CHECK_SUMMARY, VELMORA_SUMMARY_SCHEMA, path.string()});
        return check.status == 0 ? check.output : check.errors;
    }

    TempFolder folder;
    const std::string in = folder.Path().string() + "/";
    ScriptedHost host;
};

TEST_F(SummaryTest, TellsOfEveryRunAsItsSchemaSays)
{
    WriteFile(folder / "1 \xFF\"\\\n.xml", "<r>x<p a='1'><n>1</n></p></r>");
    WriteFile(folder / "2.xml", "<r><p>");
    WriteFile(folder / "3.xml", "<r><p><n>" + std::string(300, 'x') + "</n><m>2</m></p></r>");
    WriteFile(folder / "refused", "<doc><w><l><i><n>2</n></i></l></w></doc>");
    WriteFile(folder / "cancelled", "<doc><w/><i><n>2</n></i><i><n>3</n></i></doc>");
    const std::string odd = "1 \xEF\xBF\xBD\"\\\n.xml";
    struct Case {
        std::string options;
        std::string said;
    };
    const Case cases[] = {
        {"xml=" + in + "?*.xml -relations foo", "3 " + odd +
                                                    ":converted:1:3-1 2.xml:unreadable:0 3.xml:converted:1:2-0 "
                                                    "p:2(attr_a Text (255),m Text (255),n Memo) unknown-word:1 "
                                                    "values-not-imported:1 not-loaded:1\n"},
        {"xml=" + in + "refused +skip_empty", "1 refused:failed:0 9\n"},
        {"xml=" + in + "cancelled", "130 cancelled:cancelled:0\n"},
        {"xml=none", "2\n"},
        {"xml=" + in + "3.xml +strict foo", "2 unknown-word:1\n"},
        {"url=http://ann:secret@127.0.0.1:1/x auth=ann pwd=secret", "1 513\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Run(c.options);
        EXPECT_EQ(Read(folder / "s.json"), c.said);
        EXPECT_EQ(ReadFile(folder / "s.json").find("secret"), std::string::npos);
    }
    Run("xml=none summary=-");
    WriteFile(folder / "output", host.result);
    EXPECT_EQ(Read(folder / "output"), "2\n");
}

TEST_F(SummaryTest, ReplacesNothingButASummary)
{
    const std::string document = "<r><p><n>1</n></p></r>";
    WriteFile(folder / "a.xml", document);
    WriteFile(folder / "letter", "Dear Ann,");
    struct Case {
        std::string options;
        const char* reason;
    };
    const Case cases[] = {
        {"summary=" + in + "letter", "is there already and is none of velmora's"},
        {"summary=" + in + "a.xml", "is also the XML file"},
        {"summary=" + in + "new log=" + in + "new", "is also the protocol file"},
        {"summary=" + in + "a.mdb", "is also the target database"},
        {"summary=" + in + "new tags=" + in + "new", "is also the tag-mapping file"},
        {"summary=" + in + "no/such/s.json", "cannot be written"},
    };
    for (const Case& c : cases) {
        host.lines.clear();
        EXPECT_TRUE(Run("xml=" + in + "a.xml " + c.options).nothingToDo) << c.options;
        EXPECT_NE(::testing::PrintToString(host.lines).find(c.reason), std::string::npos)
            << ::testing::PrintToString(host.lines);
    }
    EXPECT_EQ(ReadFile(folder / "letter") + ReadFile(folder / "a.xml"), "Dear Ann," + document);
    for (const char* name : {"a.mdb", "new"})
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
}

} // namespace
} // namespace velmora::testing
