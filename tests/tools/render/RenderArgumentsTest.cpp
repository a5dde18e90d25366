#include "RenderArguments.h"

#include <gtest/gtest.h>

namespace vorlen::render
{
namespace
{

ParsedArguments parse (std::vector<std::string> arguments)
{
    return parseRenderArguments (arguments);
}

TEST (RenderArguments, ReadsInputOutputPresetAndSettings)
{
    const auto parsed = parse ({ "in.flac", "-o", "out.wav", "-p", "Telephone", "b1_freq=1000", "b1_shape=Low Cut",
                                 "--block", "256", "--bits", "24", "--no-tail" });
    ASSERT_TRUE (parsed.ok()) << parsed.error;
    const auto& r = parsed.request;
    EXPECT_EQ (r.inputPath, "in.flac");
    EXPECT_EQ (r.outputPath, "out.wav");
    EXPECT_EQ (r.presetName, "Telephone");
    EXPECT_TRUE (r.presetFilePath.isEmpty());
    ASSERT_EQ (r.settings.size(), 2u);
    EXPECT_EQ (r.settings[0].id, "b1_freq");
    EXPECT_EQ (r.settings[0].value, "1000");
    EXPECT_EQ (r.settings[1].id, "b1_shape");
    EXPECT_EQ (r.settings[1].value, "Low Cut");
    EXPECT_EQ (r.blockSize, 256);
    EXPECT_EQ (r.format, OutputFormat::pcm24);
    EXPECT_FALSE (r.keepTail);
}

TEST (RenderArguments, DefaultsToTheDemoSignalFloatOutputAndTail)
{
    const auto parsed = parse ({ "--output=demo.wav", "--preset-file", "my.xml" });
    ASSERT_TRUE (parsed.ok()) << parsed.error;
    const auto& r = parsed.request;
    EXPECT_TRUE (r.inputPath.isEmpty());
    EXPECT_EQ (r.outputPath, "demo.wav");
    EXPECT_EQ (r.presetFilePath, "my.xml");
    EXPECT_EQ (r.blockSize, 512);
    EXPECT_EQ (r.format, OutputFormat::float32);
    EXPECT_TRUE (r.keepTail);
}

TEST (RenderArguments, PathsWithEqualsSignsAndDashesStayFiles)
{
    const auto parsed = parse ({ "-o", "out.wav", "--", "takes/a=b.wav" });
    ASSERT_TRUE (parsed.ok()) << parsed.error;
    EXPECT_EQ (parsed.request.inputPath, "takes/a=b.wav");
    EXPECT_TRUE (parsed.request.settings.empty());

    const auto dashed = parse ({ "-o", "out.wav", "--", "-take.wav" });
    ASSERT_TRUE (dashed.ok()) << dashed.error;
    EXPECT_EQ (dashed.request.inputPath, "-take.wav");
}

TEST (RenderArguments, ReadsEqFilesAndExportsWithoutOutput)
{
    const auto parsed = parse ({ "--import-eq", "HD 600.txt", "--export-eq=fitted.txt", "b1_gain=2" });
    ASSERT_TRUE (parsed.ok()) << parsed.error;
    EXPECT_EQ (parsed.request.importEqPath, "HD 600.txt");
    EXPECT_EQ (parsed.request.exportEqPath, "fitted.txt");
    EXPECT_TRUE (parsed.request.outputPath.isEmpty());
    EXPECT_FALSE (parse ({ "--import-eq", "HD 600.txt" }).ok()) << "importing alone renders nothing";
}

TEST (RenderArguments, ListingAndHelpNeedNoOutput)
{
    for (const auto* option : { "--help", "-h", "--list-presets", "--list-parameters" })
        EXPECT_TRUE (parse ({ option }).ok()) << option;
}

struct BadArguments
{
    std::vector<std::string> arguments;
    const char* message;
};

class RenderArgumentErrors : public testing::TestWithParam<BadArguments>
{
};

TEST_P (RenderArgumentErrors, AreRefusedWithAClearMessage)
{
    const auto parsed = parse (GetParam().arguments);
    EXPECT_FALSE (parsed.ok());
    EXPECT_TRUE (parsed.error.contains (GetParam().message)) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, RenderArgumentErrors,
    testing::Values (BadArguments { {}, "no output file" },
                     BadArguments { { "in.wav" }, "no output file" },
                     BadArguments { { "-o" }, "needs a value" },
                     BadArguments { { "-o", "" }, "needs a value" },
                     BadArguments { { "--output=", "in.wav" }, "needs a value" },
                     BadArguments { { "-o", "a.wav", "-o", "b.wav" }, "given twice" },
                     BadArguments { { "-o", "a.wav", "--volume", "3" }, "unknown option '--volume'" },
                     BadArguments { { "-o", "a.wav", "one.wav", "two.wav" }, "more than one input" },
                     BadArguments { { "-o", "a.wav", "-i", "one.wav", "two.wav" }, "more than one input" },
                     BadArguments { { "-o", "a.wav", "=6" }, "missing parameter ID" },
                     BadArguments { { "-o", "a.wav", "-p", "Telephone", "-f", "x.xml" }, "not both" },
                     BadArguments { { "-o", "a.wav", "--block", "0" }, "block size" },
                     BadArguments { { "-o", "a.wav", "--block", "12x" }, "block size" },
                     BadArguments { { "-o", "a.wav", "-b", "100000" }, "block size" },
                     BadArguments { { "-o", "a.wav", "--bits", "20" }, "--bits must be 16, 24 or 32" },
                     BadArguments { { "-o", "a.wav", "--no-tail=1" }, "takes no value" }));

} // namespace
} // namespace vorlen::render
