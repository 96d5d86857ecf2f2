// The Open CFG, Save CFG and Save CFG As commands: the prompt, replacing the live document,
// the round trip through a file, and which file Save CFG writes.

#include "support/config_rig.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using configtest::ConfigRig;
using configtest::kCustomValues;
using configtest::kFreshValues;
using Lines = std::vector<std::string>;
using Kind = framework::FilePromptRequest::Kind;

// Brings the live document to kCustomValues the way a user would: through the operations for
// what reaches the digitiser, directly for the rest.
void ApplyCustomSetUp(coretest::Rig& rig) {
    // The values set here have to agree with kCustomValues entry by entry, because the tests
    // compare the saved file and the reloaded document with that list.
    core::CQuivexDoc& doc = *rig.live;
    core::SweepSettings& s = doc.sweep;
    rig.ops.SetRate(s, 15);
    rig.ops.SetRecordLength(s, 1000);
    rig.ops.SetDelay(s, 0.5f);
    s.spareValue = 7;
    rig.ops.SetTriggerMode(s, 1);
    rig.ops.SetTriggerSource(s, 2);
    rig.ops.SetTriggerLevel(s, -25);
    s.holdTime = 120;
    rig.ops.SetLocation(s, 6);
    s.spareFlag = 0;
    struct Channel {
        int16_t position;
        float offset;
        int16_t coupling, mode, probeIndex, probeFactor, vdiv;
        float gain, correction;
    };
    // Apart from the coupling, every value differs between the two channels, so a save or load
    // that mixed them up would show.
    const Channel channels[2] = {{20, 1.5f, 1, 2, 1, 10, 3, 1.02f, -0.05f},
                                 {-40, -0.25f, 1, 0, 3, 100, 7, 0.98f, 0.125f}};
    for (int i = 0; i < 2; ++i) {
        core::ChannelSettings& ch = doc.channels[i];
        const Channel& c = channels[i];
        ch.position = c.position;
        ch.offsetVolts = c.offset;
        rig.ops.SetCoupling(ch, c.coupling);
        rig.ops.SetMode(ch, c.mode);
        ch.probeIndex = c.probeIndex;
        ch.probeFactor = c.probeFactor;
        rig.ops.SetVdiv(ch, c.vdiv);
        ch.gain = c.gain;
        ch.offsetCorrection = c.correction;
    }
}

// Open and Save As share one prompt, of kind Open even for saving and without an overwrite
// question. Only `mustExist` tells them apart: true for Open CFG, false for Save CFG As.
void ExpectConfigurationPrompt(const framework::FilePromptRequest& r, bool mustExist) {
    EXPECT_EQ(r.kind, Kind::Open);
    EXPECT_EQ(r.title, "Open");
    // A failed ASSERT leaves only this helper, which is enough to protect the indexing of
    // `filters` below; the calling test goes on.
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].displayName, "Configuration (*.cfg)");
    EXPECT_EQ(r.filters[0].pattern, "*.cfg");
    EXPECT_EQ(r.filters[1].displayName, "All Files (*.*)");
    EXPECT_EQ(r.filters[1].pattern, "*.*");
    EXPECT_EQ(r.defaultExtension, "cfg");
    EXPECT_EQ(r.mustExist, mustExist);
    EXPECT_TRUE(r.folderMustExist);
    EXPECT_FALSE(r.confirmOverwrite);
}

Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ConfigurationCommandsTest, SaveThenOpenRestoresAllValuesAndSendsThemAgain) {
    ConfigRig t;
    ApplyCustomSetUp(t.rig);
    const std::string path = t.dir / "setup.cfg";
    // One answer is used per prompt, the first by Save As and the second by Open, so the same file
    // is written and then read.
    t.prompt.answers = {path, path};

    ASSERT_TRUE(t.commands.OnSaveCfgAs());
    EXPECT_EQ(configtest::SplitLines(testsupport::ReadFile(path)), kCustomValues);
    // Drops what the set-up and the save recorded, so the comparison of driver calls below covers
    // the open alone.
    t.rig.driver.calls.clear();
    t.rig.view.hints.clear();

    ASSERT_TRUE(t.commands.OnOpenCfg());
    // Opening closes the live document's window and makes a new one; the file is not loaded into
    // the old document.
    EXPECT_EQ(t.windows.log, (Lines{"close", "new"}));
    EXPECT_EQ(t.rig.state.liveDocument, t.rig.live.get());
    EXPECT_EQ(t.rig.state.activeDocument, t.rig.live.get());
    EXPECT_EQ(t.rig.state.configFileName, path);
    EXPECT_EQ(t.LiveValues(), kCustomValues);
    EXPECT_FLOAT_EQ(t.rig.live->channels[0].gain, 1.02f);
    // ApplyCustomSetUp sets a delay of 0.5 and never writes this field itself, so the check covers
    // a value that has to be worked out again on loading.
    EXPECT_EQ(t.rig.live->sweep.delayTicks, 2000);
    // Channel 2 has mode 0 in the custom set-up, so only the bit for channel 1 is left; a fresh
    // document has 3, both bits.
    EXPECT_EQ(t.rig.state.channelMask, 1);
    // The controls have to follow the loaded file too: 15 is the rate and "6" further down is the
    // location from ApplyCustomSetUp.
    EXPECT_EQ(t.rig.bars.combos[125].selection, 15);
    EXPECT_EQ(t.rig.bars.combos[136].selection, 1);
    EXPECT_EQ(t.rig.bars.combos[135].selection, 7);
    EXPECT_EQ(t.rig.bars.edits[140], "6");
    // The new document is brought to its initial settings first, then the file's settings go
    // out in file order.
    EXPECT_EQ(t.rig.driver.calls,
              Concat(configtest::FreshApplyCalls(false), configtest::kCustomLoadCalls));
    EXPECT_EQ(t.rig.state.restartPending, 1);

    ASSERT_EQ(t.prompt.requests.size(), 2u);
    ExpectConfigurationPrompt(t.prompt.requests[0], false);
    ExpectConfigurationPrompt(t.prompt.requests[1], true);
}

TEST(ConfigurationCommandsTest, OpenOfAFileThatCannotBeOpenedLeavesAFreshDocumentInForce) {
    ConfigRig t;
    ApplyCustomSetUp(t.rig); // channel 2 off, 50 mV/div: none of it may linger
    t.rig.driver.calls.clear();
    const std::string path = t.dir / "gone.cfg";
    t.prompt.answers = {path};

    // Captures stderr around the command only, so the text can be compared in full below.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(t.commands.OnOpenCfg());
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string line =
        "cannot read the configuration file " + path + ": No such file or directory";
    // The user gets the bare message, while stderr gets the same line with the program's short
    // name and a colon in front.
    EXPECT_EQ(t.reported, Lines{line});
    EXPECT_EQ(err, std::string(program_invocation_short_name) + ": " + line + "\n");
    // The chosen name is kept even though the file could not be read, so it is what a following
    // Save CFG would write to.
    EXPECT_EQ(t.rig.state.configFileName, path);
    EXPECT_EQ(t.LiveValues(), kFreshValues);
    // Only the calls for the initial settings appear: the old document was replaced, but no
    // setting from a file was sent.
    EXPECT_EQ(t.rig.driver.calls, configtest::FreshApplyCalls(false));
    EXPECT_EQ(t.rig.state.channelMask, 3);
    EXPECT_EQ(t.rig.state.activeDocument, t.rig.live.get());
}

TEST(ConfigurationCommandsTest, OpenWithoutALiveDocumentSkipsTheClose) {
    ConfigRig t;
    t.rig.live->RemoveView(t.rig.view);
    t.rig.live.reset(); // the live window was closed
    const std::string path = t.dir / "setup.cfg";
    // Written directly rather than through Save As, since the save commands refuse to work without
    // a live document.
    configtest::WriteBytes(path, configtest::JoinLines(kCustomValues));
    t.prompt.answers = {path};

    EXPECT_TRUE(t.commands.OnOpenCfg());
    EXPECT_EQ(t.windows.log, Lines{"new"});
    EXPECT_EQ(t.LiveValues(), kCustomValues);
}

TEST(ConfigurationCommandsTest, CancelledPromptsChangeNothing) {
    ConfigRig t;
    const core::CQuivexDoc* const live = t.rig.live.get();
    const std::string name = t.rig.state.configFileName;

    // No answers were queued, and the rig's prompt then acts as if the user cancelled.
    EXPECT_FALSE(t.commands.OnOpenCfg());
    EXPECT_FALSE(t.commands.OnSaveCfgAs());
    // Two requests show that both commands got as far as asking, so the unchanged state below
    // comes from the cancelling and not from an earlier refusal.
    EXPECT_EQ(t.prompt.requests.size(), 2u);
    EXPECT_TRUE(t.reported.empty());
    EXPECT_TRUE(t.windows.log.empty());
    // The same pointer as before means the live document was not even replaced by an equal one;
    // Open must ask before it closes anything.
    EXPECT_EQ(t.rig.live.get(), live);
    EXPECT_EQ(t.rig.state.configFileName, name);
    EXPECT_TRUE(t.dir.Names().empty());
    EXPECT_TRUE(t.rig.driver.calls.empty());
}

TEST(ConfigurationCommandsTest, SaveAsMakesTheNewFileTheTargetOfSave) {
    ConfigRig t;
    const std::string first = t.rig.state.configFileName;
    // Save CFG asks nothing and writes to configFileName, which the rig has already set to
    // oscope.cfg in the scratch directory.
    ASSERT_TRUE(t.commands.OnSaveCfg());
    EXPECT_EQ(configtest::SplitLines(testsupport::ReadFile(first)), kFreshValues);

    t.prompt.answers = {t.dir / "other.cfg"};
    ASSERT_TRUE(t.commands.OnSaveCfgAs());
    EXPECT_EQ(t.rig.state.configFileName, t.dir / "other.cfg");

    t.rig.ops.SetRate(t.rig.live->sweep, 3);
    ASSERT_TRUE(t.commands.OnSaveCfg());
    // The rate is the first entry of the file, so the 3 set above must appear at index 0 here,
    // while the first file keeps its fresh values.
    EXPECT_EQ(configtest::SplitLines(testsupport::ReadFile(t.dir / "other.cfg"))[0], "3");
    EXPECT_EQ(configtest::SplitLines(testsupport::ReadFile(first)), kFreshValues);
    EXPECT_EQ(t.dir.Names(), (std::set<std::string>{"oscope.cfg", "other.cfg"}));
}

// A name that cannot be written is asked again; until a good one comes, configFileName stays,
// so the following Save CFG still writes the file it wrote before.
TEST(ConfigurationCommandsTest, SaveAsAsksAgainForANameWhoseFolderDoesNotExist) {
    struct Case {
        const char* name;
        const char* refused; // inside the scratch directory; "" stays empty
    };
    for (const Case c : {Case{"missing folder", "missing/setup.cfg"},
                         Case{"missing folder of a folder", "missing/deeper/setup.cfg"},
                         Case{"a folder's name", "folder"}, Case{"a name ending in /", "new/"},
                         Case{"an empty name", ""}}) {
        // Each bad name runs twice, once followed by a good name and once by a cancel, with a new
        // rig each time so that no file carries over.
        for (const bool thenGood : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (thenGood ? ", then a good name" : ", then cancel"));
            ConfigRig t;
            std::filesystem::create_directory(t.dir / "folder");
            const std::string first = t.rig.state.configFileName;
            const std::string good = t.dir / "good.cfg";
            // The empty name is passed on as it is; joined to the scratch directory it would no
            // longer be empty.
            t.prompt.answers = {*c.refused != '\0' ? t.dir / c.refused : std::string()};
            if (thenGood) {
                t.prompt.answers.push_back(good);
            }

            EXPECT_EQ(t.commands.OnSaveCfgAs(), thenGood);
            // A name is said once when it is refused; an empty one is no name to say.
            EXPECT_EQ(t.reported.size(), *c.refused != '\0' ? 1u : 0u);
            // Two prompts in both variants: the refused name, then either the good one or the
            // cancel.
            ASSERT_EQ(t.prompt.requests.size(), 2u);
            ExpectConfigurationPrompt(t.prompt.requests[1], false);
            EXPECT_EQ(t.rig.state.configFileName, thenGood ? good : first);
            // No "missing" or "new" entry may appear: a refused name must not create folders or
            // leave a file behind.
            EXPECT_EQ(t.dir.Names(), thenGood ? (std::set<std::string>{"folder", "good.cfg"})
                                              : std::set<std::string>{"folder"});

            // After a cancel the first file does not exist yet, as the listing above shows, so
            // this save has to create it under the old name.
            ASSERT_TRUE(t.commands.OnSaveCfg());
            EXPECT_EQ(configtest::SplitLines(testsupport::ReadFile(thenGood ? good : first)),
                      kFreshValues);
        }
    }
}

TEST(ConfigurationCommandsTest, SaveCommandsWithoutALiveDocumentDoNothing) {
    ConfigRig t;
    t.rig.live->RemoveView(t.rig.view);
    t.rig.live.reset();
    const std::string name = t.rig.state.configFileName;
    // An answer is ready, so a prompt would have led to a real file name. The empty request list
    // below shows that the commands look for a live document before they ask.
    t.prompt.answers = {t.dir / "other.cfg"};

    EXPECT_FALSE(t.commands.OnSaveCfg());
    EXPECT_FALSE(t.commands.OnSaveCfgAs());
    // The layer below the commands is called directly, as it must refuse on its own and create no
    // file either.
    EXPECT_FALSE(t.commands.file().SaveConfiguration(t.dir / "third.cfg"));
    EXPECT_TRUE(t.prompt.requests.empty());
    EXPECT_TRUE(t.reported.empty());
    EXPECT_EQ(t.rig.state.configFileName, name);
    EXPECT_TRUE(t.dir.Names().empty());
}

// A command that fails says why once, in one line on stderr and to the user, and a file that
// could not be written is never the target of the next Save CFG.
TEST(ConfigurationCommandsTest, AFailedCommandSaysWhyOnceToTheUserAndOnStderr) {
    struct Case {
        const char* name;
        std::function<bool(ConfigRig&)> command;
        // Only the start of the message is compared, so an entry ending in ": " leaves the reason
        // after it open.
        std::string line; // the scratch directory's path stands for {dir}
    };
    const Case cases[] = {
        {"Save CFG into a folder removed since",
         [](ConfigRig& t) {
             // The folder is made and removed again so that the name was once usable. It goes
             // straight into configFileName because Save CFG does not ask for one.
             std::filesystem::create_directory(t.dir / "gone");
             t.rig.state.configFileName = t.dir / "gone/setup.cfg";
             std::filesystem::remove(t.dir / "gone");
             return t.commands.OnSaveCfg();
         },
         "cannot write the configuration file {dir}/gone/setup.cfg: "},
        {"Save CFG As under a regular file, then cancel",
         [](ConfigRig& t) {
             // "plain" is a regular file, so nothing can lie beneath it, and the name is refused
             // for its folder.
             configtest::WriteBytes(t.dir / "plain", "x");
             t.prompt.answers = {t.dir / "plain/setup.cfg"};
             return t.commands.OnSaveCfgAs();
         },
         "cannot write the configuration file {dir}/plain/setup.cfg: it names no file in a "
         "folder that exists"},
        {"Save CFG As onto a named pipe, then cancel",
         [](ConfigRig& t) {
             // Its folder exists, so only the write can refuse it.
             EXPECT_EQ(::mkfifo((t.dir / "pipe.cfg").c_str(), 0600), 0);
             t.prompt.answers = {t.dir / "pipe.cfg"};
             return t.commands.OnSaveCfgAs();
         },
         "cannot write the configuration file {dir}/pipe.cfg: "},
        {"Open CFG of a malformed file",
         [](ConfigRig& t) {
             Lines file = kCustomValues;
             // Index 18 counts from 0 and the message counts from 1, hence "value 19"; 12 lies
             // outside the allowed 0 to 7.
             file[18] = "12";
             configtest::WriteBytes(t.dir / "bad.cfg", configtest::JoinLines(file));
             t.prompt.answers = {t.dir / "bad.cfg"};
             return t.commands.OnOpenCfg();
         },
         "bad configuration file {dir}/bad.cfg: value 19 (channel 1 V/div) is 12; there are 0 to "
         "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigRig t;
        const std::string before = t.rig.state.configFileName;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.command(t));
        const std::string err = testing::internal::GetCapturedStderr();
        std::string line = c.line;
        // Replaces the five characters of {dir} with the real path. Each expected line must
        // contain {dir}, because without it find gives npos and replace throws.
        line.replace(line.find("{dir}"), 5, t.dir.path());
        ASSERT_EQ(t.reported.size(), 1u);
        EXPECT_TRUE(t.reported[0].starts_with(line)) << t.reported[0];
        EXPECT_EQ(err, std::string(program_invocation_short_name) + ": " + t.reported[0] + "\n");
        // The case's name selects these checks, so a new Save As case must start with these words.
        // The others are left out because the first sets configFileName itself and Open takes over
        // the chosen name. With one answer queued, the second request is the one that gets
        // cancelled.
        if (std::string(c.name).starts_with("Save CFG As")) {
            EXPECT_EQ(t.rig.state.configFileName, before);
            EXPECT_EQ(t.prompt.requests.size(), 2u) << "asked again after the failure";
        }
    }
}

} // namespace
