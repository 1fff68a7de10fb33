/*
 * Turns the program's arguments into a CommandLine of options, or into one error message at the
 * first argument that does not fit. ParseCommandLine walks the list once and hands each value to a
 * small parser, which returns nothing for malformed or out-of-range text, so a bad value is
 * reported and never clamped or replaced by a default. The parsers for fractions and seconds build
 * on the integer parser. The help text is written by hand, so an option, limit or default that
 * changes has to be changed there as well.
 */
#include "app/tallowmere/CommandLine.h"

#include <charconv>

namespace game {
namespace {

// Accepts text only if all of it is one decimal number within min and max, both included.
// from_chars skips no spaces and takes no leading '+', and reports empty text and overflow through
// ec. The comparison with the end of the text refuses leftovers such as the "x" in "12x".
std::optional<long long> ParseInteger(const std::string& text, long long min, long long max) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

// Seconds from 0 to 60 with at most three decimals ("1", "0.25").
std::optional<float> ParseSeconds(const std::string& text) {
    // Without a dot, find gives npos and substr then takes the whole text, so "5" becomes whole
    // "5" with an empty fraction.
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    // The last condition refuses "1.", where a dot is followed by nothing, while "1" without a dot
    // stays valid. ".5" fails because its whole part is empty.
    if (whole.empty() || whole[0] == '-' || fraction.size() > 3 || (dot != std::string::npos && fraction.empty())) {
        return std::nullopt;   // "-0.5" would read as a whole 0
    }
    const auto seconds = ParseInteger(whole, 0, 60);
    const auto thousandths = fraction.empty() ? std::optional<long long>(0) : ParseInteger(fraction, 0, 999);
    if (!seconds || !thousandths) return std::nullopt;
    long long scale = 1;
    // Scales the digits up to thousandths by their count, since the integer alone loses leading
    // zeros: "0.25" gives 25 * 10 = 250, while "0.025" gives 25 * 1 = 25.
    for (size_t i = fraction.size(); i < 3; ++i) scale *= 10;
    const double value = double(*seconds) + double(*thousandths * scale) / 1000.0;
    // The whole part may be 60 by itself, so "60.5" gets this far and is refused only here, while
    // "60.000" passes.
    if (value > 60) return std::nullopt;
    return static_cast<float>(value);
}

// A share from 0 to 1 with at most three decimals ("0.25").
std::optional<float> ParseFraction(const std::string& text) {
    // Borrows the format and the lower bound from ParseSeconds and only tightens the upper bound:
    // "1.000" passes, "1.001" does not.
    const auto value = ParseSeconds(text);
    return value && *value <= 1 ? value : std::nullopt;
}

// The help text and the error messages repeat these two limits as plain numbers, so they must
// change together.
constexpr size_t kMaxTestVariables = 32;
constexpr size_t kMaxTestVariableText = 64;

// NAME=VALUE: a name of lower-case letters, digits and '_', a value of printable characters, each 1 to 64 long.
std::optional<std::pair<std::string, std::string>> ParseTestVariable(const std::string& text) {
    // Splits at the first '=', so the value may contain more of them: "a=b=c" gives the name "a"
    // and the value "b=c".
    const size_t equals = text.find('=');
    if (equals == std::string::npos) return std::nullopt;
    std::string name = text.substr(0, equals), value = text.substr(equals + 1);
    if (name.empty() || value.empty() || name.size() > kMaxTestVariableText || value.size() > kMaxTestVariableText) {
        return std::nullopt;
    }
    for (unsigned char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return std::nullopt;
    }
    // Lets through ASCII from space to '~'. As unsigned char, bytes from 0x80 up compare as large
    // numbers, so UTF-8 text beyond ASCII is refused too.
    for (unsigned char c : value) {
        if (c < ' ' || c >= 0x7F) return std::nullopt;
    }
    return std::pair{std::move(name), std::move(value)};
}

}  // namespace

// Returns one string literal joined from the pieces, which lives as long as the program and must
// not be freed.
const char* CommandLineHelp() {
    return "Usage: tallowmere [options]\n"
           "  --help                 show this text\n"
           "  --headless             run without a window, with a fixed 1/60 s frame\n"
           "  --frames N             stop after N frames of 1/60 s each, also in a window (saving as on quit)\n"
           "  --seed N               seed of the random source (default 1)\n"
           "  --data-dir DIR         folder for the save file and preferences\n"
           "  --content DIR          folder of the game content (default: the shipped one)\n"
           "  --window WxH           window size in pixels (default 540x960)\n"
           "  --screenshot FILE      write the last frame as a PNG\n"
           "  --audio-capture FILE   write the mixed sound as a 16-bit WAV\n"
           "  --fast-boot            shorten the boot screen's delay\n"
           "  --consent accept|decline  answer the consent dialog by a scripted click\n"
           "  --autoplay             let a simple player play\n"
           "  --arena N              go into arena N (from 0) once the game is ready\n"
           "  --debug                the developer tools: F3 shows frame times and counts, F2 a cheat menu\n"
           "  --ui-gallery           show every window template in turn (Right/Left to step, Q quits);\n"
           "                         with --screenshot DIR, write DIR/<window>.png for each and stop\n"
           "  --ads-never-init       the ad service never reports that it is ready\n"
           "  --ads-init-delay S     seconds until the ad service is ready (default 1, 0 = next frame)\n"
           "  --ad-watch finish|close  answer every full-screen ad: watch it to the end, or close it as soon\n"
           "                         as its close button shows (default: a person clicks; with --autoplay, close)\n"
           "  --ad-fill-rate R       share of ad loads that find an ad, 0 to 1 (default 1)\n"
           "  --ad-load-latency S    seconds an ad takes to load (default 0.5)\n"
           "  --ad-load-failure-rate R  share of ad loads that fail, 0 to 1 (default 0)\n"
           "  --ad-show-failure-rate R  share of ad displays that fail, 0 to 1 (default 0)\n"
           "  --ad-length S          seconds a full-screen ad runs (default 15)\n"
           "  --ad-test-variable NAME=VALUE  a remote test variable the ad service hands out (up to 32)\n"
           "  --alloc-causes N       list the N call stacks that allocate most in steady level frames\n";
}

// Expects the arguments without the program name, since the first entry is already read as an
// option. Order does not matter, and when an option is repeated the last value wins, except for
// test variables, which add up.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i on to the next argument, so the loop does not read the value as an option of its
        // own. It gives null when the option is the last argument. Whatever follows is taken as
        // the value, even if it starts with "--".
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        // arg still refers to the option after value() has moved i, so the message names the
        // option and not its bad value, as in "--frames: expected a number of frames from 1".
        auto fail = [&](const std::string& what) { return CommandLineResult{std::nullopt, arg + ": " + what}; };

        if (arg == "--help" || arg == "-h") {
            // Only sets a flag and parsing goes on, so a bad argument after --help still makes the
            // whole command line fail.
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fast-boot") {
            options.fastBoot = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--debug") {
            options.debug = true;
        } else if (arg == "--ui-gallery") {
            options.uiGallery = true;
        } else if (arg == "--ads-never-init") {
            options.adsNeverInit = true;
        } else if (arg == "--frames") {
            const std::string* v = value();
            // A missing value and a malformed one both end as nullopt and share one message. The
            // upper limit keeps the number well inside an int for the cast below.
            const auto n = v ? ParseInteger(*v, 1, 100'000'000) : std::nullopt;
            if (!n) return fail("expected a number of frames from 1");
            options.frames = static_cast<int>(*n);
        } else if (arg == "--arena") {
            const std::string* v = value();
            const auto n = v ? ParseInteger(*v, 0, 999) : std::nullopt;
            if (!n) return fail("expected an arena number from 0");
            options.arena = static_cast<int>(*n);
        } else if (arg == "--alloc-causes") {
            const std::string* v = value();
            const auto n = v ? ParseInteger(*v, 1, 1000) : std::nullopt;
            if (!n) return fail("expected a number of call stacks from 1 to 1000");
            options.allocCauses = static_cast<int>(*n);
        } else if (arg == "--ads-init-delay") {
            const std::string* v = value();
            // Holds seconds, despite the name. The test below asks whether there is a value, not
            // whether it is nonzero, so a delay of 0 is accepted.
            const auto ms = v ? ParseSeconds(*v) : std::nullopt;
            if (!ms) return fail("expected a number of seconds from 0 to 60");
            options.adsInitDelay = *ms;
        } else if (arg == "--ad-watch") {
            const std::string* v = value();
            if (!v || (*v != "finish" && *v != "close")) return fail("expected finish or close");
            options.adWatch = *v;
        } else if (arg == "--ad-fill-rate" || arg == "--ad-load-failure-rate" || arg == "--ad-show-failure-rate") {
            const std::string* v = value();
            const auto share = v ? ParseFraction(*v) : std::nullopt;
            if (!share) return fail("expected a share from 0 to 1");
            // The last branch takes whatever is left, so an option added to the condition above
            // also needs its own case here, or its value would land in adShowFailureRate.
            float& target = arg == "--ad-fill-rate"           ? options.adFillRate
                            : arg == "--ad-load-failure-rate" ? options.adLoadFailureRate
                                                              : options.adShowFailureRate;
            target = *share;
        } else if (arg == "--ad-load-latency" || arg == "--ad-length") {
            const std::string* v = value();
            const auto seconds = v ? ParseSeconds(*v) : std::nullopt;
            if (!seconds) return fail("expected a number of seconds from 0 to 60");
            (arg == "--ad-length" ? options.adLength : options.adLoadLatency) = *seconds;
        } else if (arg == "--ad-test-variable") {
            const std::string* v = value();
            auto variable = v ? ParseTestVariable(*v) : std::nullopt;
            if (!variable) return fail("expected NAME=VALUE (name: a-z, 0-9, _; each 1 to 64 characters)");
            // Checked before adding, so the 32nd variable is accepted and the 33rd fails. Names
            // are not compared, so a repeated name is kept twice, in the order given.
            if (options.adTestVariables.size() == kMaxTestVariables) return fail("at most 32 test variables");
            options.adTestVariables.push_back(std::move(*variable));
        } else if (arg == "--seed") {
            const std::string* v = value();
            // Parsed as a long long so that the whole range of uint32_t fits and a negative number
            // is refused instead of wrapping round in the cast.
            const auto n = v ? ParseInteger(*v, 0, 0xFFFFFFFFll) : std::nullopt;
            if (!n) return fail("expected a seed from 0 to 4294967295");
            options.seed = static_cast<uint32_t>(*n);
        } else if (arg == "--window") {
            const std::string* v = value();
            // x stays npos both for a missing value and for one without an 'x', and the two lines
            // below then skip v altogether. "540x960" splits at 3 into "540" and "960", while
            // "540x960x2" fails because "960x2" is not a number.
            const size_t x = v ? v->find('x') : std::string::npos;
            const auto w = x != std::string::npos ? ParseInteger(v->substr(0, x), 64, 8192) : std::nullopt;
            const auto h = x != std::string::npos ? ParseInteger(v->substr(x + 1), 64, 8192) : std::nullopt;
            if (!w || !h) return fail("expected WIDTHxHEIGHT, e.g. 540x960");
            options.windowWidth = static_cast<int>(*w);
            options.windowHeight = static_cast<int>(*h);
        } else if (arg == "--consent") {
            const std::string* v = value();
            if (!v || (*v != "accept" && *v != "decline")) return fail("expected accept or decline");
            options.consent = *v;
        } else if (arg == "--data-dir" || arg == "--content" || arg == "--screenshot" || arg == "--audio-capture") {
            const std::string* v = value();
            // An empty argument, such as a quoted "" from a shell, is refused like a missing one.
            // Whether the path exists is not checked here.
            if (!v || v->empty()) return fail("expected a path");
            std::string& target = arg == "--data-dir"     ? options.dataDir
                                  : arg == "--content"    ? options.contentDir
                                  : arg == "--screenshot" ? options.screenshot
                                                          : options.audioCapture;
            target = *v;
        } else {
            // Plain words without dashes end here as well, since no option is positional.
            return CommandLineResult{std::nullopt, "unknown option " + arg + " (see --help)"};
        }
    }
    // Success is options together with an empty message, while each failure above returns no
    // options and a message.
    return {options, ""};
}

}  // namespace game
