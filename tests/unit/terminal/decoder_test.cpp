// The input decoder: bytes as the terminal sends them, in reads at given
// times, and the keys and mouse events they make.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/console.h"
#include "terminal/decoder.h"

namespace kemi::terminal {

// Events print as their kind and code in failure messages.
void PrintTo(const Decoded& d, std::ostream* os) {
    // Indexed by the value of the kind, so the names must stand in the order of Decoded::Kind. The
    // function sits in the namespace of Decoded, outside the unnamed one, because GoogleTest finds
    // PrintTo by argument-dependent lookup.
    constexpr const char* kinds[] = {"key", "mouse", "interrupt", "suspend"};
    *os << kinds[static_cast<int>(d.kind)] << " " << int{d.code};
}

namespace {

namespace k = screen::keys;

// A read of bytes at a time, or (bytes empty) only the time passing.
struct Step {
    std::string bytes;
    // A time on the case's own clock, not a gap since the step before: 0, 25, 60 means waits of 25
    // and 35 ms.
    std::int64_t atMs;
};

Decoded Key(screen::KeyCode code) { return {Decoded::Kind::Key, code}; }
Decoded Mouse(screen::KeyCode code) { return {Decoded::Kind::Mouse, code}; }
// Turns each character into the key of the same code, so it suits printable text; Enter or Esc are
// written as named keys instead.
std::vector<Decoded> Keys(std::string_view text) {
    std::vector<Decoded> keys;
    for (char c : text) keys.push_back(Key(static_cast<screen::KeyCode>(c)));
    return keys;
}

// Plays the steps into one decoder and collects the events in a single list, so what a step leaves
// unfinished carries over to the next.
std::vector<Decoded> Decode(InputDecoder& decoder, const std::vector<Step>& steps) {
    std::vector<Decoded> out;
    for (const Step& step : steps) {
        // An empty read stands for a timeout, so it goes to Expire, which may give out or drop
        // what is pending.
        if (step.bytes.empty())
            decoder.Expire(step.atMs, out);
        else
            decoder.Feed(step.bytes, step.atMs, out);
    }
    return out;
}

// The events must match in number and order, and an empty list means that the bytes were
// swallowed. Many cases end in z to show where a sequence stops: if the decoder took a byte too
// many the z would be missing, and if it took too few, stray keys would come before it.
struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Decoded> events;
};

// Two waits are at work. A lone Esc becomes a key after 25 ms, at exactly 25 but not at 24. A
// sequence that has already begun is given more time, so pieces at 0, 100 and 300 ms still make
// F10, but by 500 ms it is dropped without an event. A byte that cannot belong to it, such as CR,
// ends it early and still counts as a key.
TEST(InputDecoderTest, BytesAndTheirTimesMakeTheProgramsEvents) {
    // Once this key has been given out, the rest of a sequence is still recognised for a while:
    // Esc at 0 and OA at 60 make Esc and then Up. After a long pause it is not, so [A at 600 comes
    // out as the two keys [ and A.
    const Decoded esc = Key(k::Esc);
    // In an X10 report the button byte less 32 is the button: the double quote is 34, so 2, the
    // right button; the backquote is 96, so 64, the wheel going up; the digit 0 is 48, so 16, a
    // left press with Ctrl, which counts as a plain one. The three bytes after the M belong to the
    // report whatever they are, even an Esc. CR and LF in one read make one Enter, in two reads
    // two. The case with a NUL gives its length, as the string would otherwise end there.
    const std::vector<Case> cases = {
        // Esc on its own and with what follows it.
        {"Esc alone, after 25 ms", {{"\x1b", 0}, {"", 25}}, {esc}},
        {"Esc alone, not before 25 ms", {{"\x1b", 0}, {"", 24}}, {}},
        {"Esc then y read after the delay", {{"\x1b", 0}, {"y", 40}}, {esc, Key('y')}},
        {"Esc, Esc, each alone", {{"\x1b", 0}, {"\x1b", 30}, {"", 55}}, {esc, esc}},
        // Esc and a key together: an Alt chord, none of which the program binds.
        {"Alt-x", {{"\x1bxz", 0}}, Keys("z")},
        {"Alt-Y", {{"\x1bY", 0}}, {}},
        {"Alt-n", {{"\x1bn", 0}, {"", 600}}, {}},
        {"Alt-Backspace", {{"\x1b\x7fz", 0}}, Keys("z")},
        {"Alt-Enter", {{"\x1b\r", 0}}, {}},
        {"Alt-x split within 25 ms", {{"\x1b", 0}, {"x", 20}, {"z", 300}}, Keys("z")},
        {"Alt-Esc", {{"\x1b\x1b", 0}, {"", 25}, {"z", 40}}, Keys("z")},
        {"Alt-Up", {{"\x1b\x1b[Az", 0}}, Keys("z")},
        {"Alt-[ and Alt-O, left unfinished", {{"\x1b[", 0}, {"", 500}, {"\x1bO", 510}, {"", 1010}, {"z", 1020}}, Keys("z")},
        {"Alt with Ctrl-C still interrupts", {{"\x1b\x03", 0}}, {{Decoded::Kind::Interrupt, 0}}},
        // Sequences in pieces.
        {"a sequence whole", {{"\x1b[A", 0}}, {Key(k::Up)}},
        {"split after Esc within 25 ms", {{"\x1b", 0}, {"[A", 20}}, {Key(k::Up)}},
        {"split inside within 25 ms", {{"\x1b[1", 0}, {"5~", 10}}, {Key(k::F5)}},
        {"split inside by more than 25 ms", {{"\x1b[", 0}, {"2", 100}, {"1~", 300}}, {Key(k::F10)}},
        {"split after Esc by more than 25 ms", {{"\x1b", 0}, {"", 25}, {"OA", 60}}, {esc, Key(k::Up)}},
        {"split after Esc, read late", {{"\x1b", 0}, {"[B", 90}}, {esc, Key(k::Down)}},
        {"a person's Esc and [ later", {{"\x1b", 0}, {"", 25}, {"[", 200}, {"", 225}}, {esc, Key('[')}},
        {"Esc, then [A long after", {{"\x1b", 0}, {"", 25}, {"[A", 600}}, {esc, Key('['), Key('A')}},
        {"a begun sequence left unfinished", {{"\x1b[1", 0}, {"", 499}, {"", 500}}, {}},
        {"a mouse report cut short, then X", {{"\x1b[M", 0}, {"", 500}, {"X", 700}}, Keys("X")},
        {"an unfinished mouse report with an Esc in it, at its deadline",
         {{"\x1b[M\x1bO", 0}, {"", 500}, {"X", 501}}, Keys("X")},
        {"a begun sequence broken by CR", {{"\x1b[1\rx", 0}}, {Key(k::Enter), Key('x')}},
        {"a begun sequence broken by Esc", {{"\x1b[1\x1b[A", 0}}, {Key(k::Up)}},
        {"a sequence then keys", {{"\x1b[3~ab", 0}}, {Key(k::Del), Key('a'), Key('b')}},
        // Keys the program has no use for go whole, the next key stays.
        {"F11", {{"\x1b[23~z", 0}}, Keys("z")},
        {"Ctrl-Up", {{"\x1b[1;5Az", 0}}, Keys("z")},
        {"Shift-F1", {{"\x1bO2Pz", 0}}, Keys("z")},
        {"keypad 5", {{"\x1bOuz", 0}}, Keys("z")},
        {"a sequence nobody knows", {{"\x1b[99;99~z", 0}}, Keys("z")},
        {"an endless sequence", {{"\x1b[" + std::string(40, '1') + "~z", 0}}, Keys("z")},
        {"characters beyond ASCII", {{"\xc3\xa9z", 0}}, Keys("z")},
        {"Ctrl-A, NUL", {{std::string("\x01\0z", 3), 0}}, Keys("z")},
        // X10 mouse reports: Esc [ M, the button + 32, column and row + 32.
        {"X10 left press", {{"\x1b[M !!", 0}}, {Mouse(k::LeftButton)}},
        {"X10 right press", {{"\x1b[M\"!!", 0}}, {Mouse(k::RightButton)}},
        {"X10 release", {{"\x1b[M#!!z", 0}}, Keys("z")},
        {"X10 middle press", {{"\x1b[M!!!z", 0}}, Keys("z")},
        {"X10 wheel", {{"\x1b[M`!!\x1b[Ma!!", 0}}, {Mouse(k::MouseUp), Mouse(k::MouseDown)}},
        {"X10 Ctrl-click", {{"\x1b[M0!!", 0}}, {Mouse(k::LeftButton)}},
        {"X10 motion", {{"\x1b[M@!!z", 0}}, Keys("z")},
        {"X10 far corner", {{"\x1b[M \xff\xff", 0}}, {Mouse(k::LeftButton)}},
        {"X10 in pieces", {{"\x1b[M", 0}, {" !", 5}, {"!", 10}}, {Mouse(k::LeftButton)}},
        {"X10 click", {{"\x1b[M !!", 0}, {"\x1b[M#!!", 20}}, {Mouse(k::LeftButton)}},
        // SGR mouse reports: Esc [ < button ; column ; row, M or m.
        {"SGR left press", {{"\x1b[<0;40;13M", 0}}, {Mouse(k::LeftButton)}},
        {"SGR right press", {{"\x1b[<2;300;200M", 0}}, {Mouse(k::RightButton)}},
        {"SGR release", {{"\x1b[<0;40;13mz", 0}}, Keys("z")},
        {"SGR wheel", {{"\x1b[<64;1;1M\x1b[<65;1;1M", 0}}, {Mouse(k::MouseUp), Mouse(k::MouseDown)}},
        {"SGR middle press", {{"\x1b[<1;1;1Mz", 0}}, Keys("z")},
        {"SGR motion", {{"\x1b[<32;1;1Mz", 0}}, Keys("z")},
        {"SGR Shift-click", {{"\x1b[<4;1;1M", 0}}, {Mouse(k::LeftButton)}},
        {"SGR with no numbers", {{"\x1b[<Mz", 0}}, Keys("z")},
        // Control keys and a paste.
        {"Ctrl-C", {{"a\x03", 0}}, {Key('a'), {Decoded::Kind::Interrupt, 0}}},
        {"Ctrl-Z", {{"\x1a", 0}}, {{Decoded::Kind::Suspend, 0}}},
        {"a paste",
         {{"10 2P1\r\n4 DI\n\n\x7f\b\t", 0}},
         {Key('1'), Key('0'), Key(' '), Key('2'), Key('P'), Key('1'), Key(k::Enter), Key('4'), Key(' '), Key('D'),
          Key('I'), Key(k::Enter), Key(k::Enter), Key(k::Backspace), Key(k::Backspace), Key(k::Tab)}},
        {"CR and LF in two reads", {{"\r", 0}, {"\n", 1}}, {Key(k::Enter), Key(k::Enter)}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, since some cases could leave a decoder waiting in the middle of
        // a sequence.
        InputDecoder decoder;
        EXPECT_EQ(Decode(decoder, c.steps), c.events) << c.name;
    }
}

TEST(InputDecoderTest, EscAloneWaitsItsDelayAndNothingElseWaits) {
    InputDecoder decoder;
    std::vector<Decoded> out;
    // With nothing pending there is no deadline, so a caller has no timeout to wait for.
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
    // The a and b come out at once; only the begun sequence has to wait, counted from the time of
    // this read.
    decoder.Feed("ab\x1b[", 1000, out);
    EXPECT_EQ(decoder.Deadline(), 1000 + InputDecoder::SequencePatienceMs) << "a begun sequence";
    // The A completes Up and clears the first wait, and the Esc after it starts a new, shorter one
    // from 1010.
    decoder.Feed("A\x1b", 1010, out);
    EXPECT_EQ(decoder.Deadline(), 1010 + InputDecoder::EscapeDelayMs) << "an Esc alone";
    // The deadline itself counts as passed: 1010 and the 25 ms delay make 1035.
    decoder.Expire(1035, out);
    EXPECT_EQ(out, (std::vector<Decoded>{Key('a'), Key('b'), Key(k::Up), Key(k::Esc)}));
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

TEST(InputDecoderTest, TheTerminalsOwnSequencesComeFirst) {
    // The terminal's table is consulted before the built-in rules. Without its entry, Esc and ?
    // read together would be taken for an Alt chord and give nothing. Sequences the table lacks
    // still fall back on the built-in ones, as the last one, giving F2, shows.
    InputDecoder decoder({{"\x1b[9q", k::F3}, {"\x1b[11~", k::F2}, {"\x1b?", k::F4}});
    EXPECT_EQ(Decode(decoder, {{"\x1b[9q\x1b[11~\x1b?\x1b[12~", 0}}),
              (std::vector<Decoded>{Key(k::F3), Key(k::F2), Key(k::F4), Key(k::F2)}));
}

TEST(InputDecoderTest, ALongPasteLosesNothing) {
    std::string paste;
    // The loop ends on the size, not on i; the number only makes each line different, so a lost or
    // repeated line cannot pass unnoticed.
    for (int i = 0; paste.size() < 100'000; ++i) paste += "10 2P1 P2 4 DI " + std::to_string(i) + "\r";
    InputDecoder decoder;
    std::vector<Decoded> out;
    // Reads of 4096 bytes cut the lines at arbitrary places. The clock stays at 0, so no deadline
    // plays a part.
    for (std::size_t at = 0; at < paste.size(); at += 4096) decoder.Feed(paste.substr(at, 4096), 0, out);
    // One event per byte, as the text has no LF to merge with a CR. This has to stop the test on
    // failure, because the loop below indexes out by the positions of paste.
    ASSERT_EQ(out.size(), paste.size());
    for (std::size_t i = 0; i < paste.size(); ++i)
        ASSERT_EQ(out[i], Key(paste[i] == '\r' ? k::Enter : static_cast<screen::KeyCode>(paste[i]))) << i;
}

}  // namespace
}  // namespace kemi::terminal
