/*
 * Turns short tables of chord names into looping stereo tracks. Parse and Tones make playable
 * pitches out of a chord name, and Compose draws a melody over a section's chords, kept under the
 * section's label so that a returning label brings the same tune back. The parts are rendered note
 * by note into their own buffers and added to a Mixer, whose timeline is a circle as long as the
 * whole form. Bars must therefore be counted before the Mixer is built, and Finish comes last
 * because it adds the reverb, scales the mix and moves the channels out. Random choices come from
 * fixed seeds, so the order of the draws is part of the tune.
 */
#include "Songs.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "Synth.h"

namespace sfx {

namespace {

// Intervals are semitones above the root, with the root first and the third second. The bass of
// the game track reads intervals[1] as the third, so new chord shapes must keep that order.
struct ChordSym {
    int root;  // MIDI pitch class 0..11
    std::vector<int> intervals;
};

// Reads a capital note letter, an optional flat and a suffix. The name must not be empty, and a
// letter outside the table makes at() throw. A suffix that is not listed below leaves the major
// triad.
ChordSym Parse(std::string_view s) {
    static const std::map<char, int> kRoots = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                               {'G', 7}, {'A', 9}, {'B', 11}};
    ChordSym c{kRoots.at(s[0]), {0, 4, 7}};
    size_t i = 1;
    if (i < s.size() && s[i] == 'b') {
        // Adding 11 goes down a semitone without a negative value: "Bb" gives (11 + 11) % 12 = 10.
        c.root = (c.root + 11) % 12;
        ++i;
    }
    std::string_view rest = s.substr(i);
    if (rest == "m")
        c.intervals = {0, 3, 7};
    else if (rest == "7")
        c.intervals = {0, 4, 7, 10};
    else if (rest == "m7")
        c.intervals = {0, 3, 7, 10};
    else if (rest == "dim")
        c.intervals = {0, 3, 6};
    return c;
}

// The chord's tones in [lo, hi].
std::vector<int> Tones(const ChordSym& c, int lo, int hi) {
    std::vector<int> out;
    // Walking upwards gives a sorted list without duplicates, which Compose relies on when it
    // takes the next tone. A negative difference still has remainder 0 when it is a multiple of
    // 12. For C in 55..67 the result is 55, 60, 64, 67.
    for (int p = lo; p <= hi; ++p)
        for (int iv : c.intervals)
            if ((p - c.root - iv) % 12 == 0) out.push_back(p);
    return out;
}

// The label is the key of the melody cache, so sections sharing a label play the line composed for
// the first of them and need matching chords. A new label over the same chords gets a new line.
struct Section {
    char label;
    std::vector<std::string> chords;  // one per bar
    bool melody;
};

class Mixer {
public:
    Mixer(double bpm, int bars) : beat_(60.0 / bpm) {
        // The length is rounded once for the whole loop, so no error adds up from bar to bar. 28
        // bars at 100 bpm are 112 beats of 0.6 s, or 67.2 s and 2963520 samples. It must not come
        // out as 0, since Add takes positions modulo n_.
        n_ = static_cast<size_t>(std::llround(bars * 4 * beat_ * kRate));
        left_.assign(n_, 0.0f);
        right_.assign(n_, 0.0f);
        send_.assign(n_, 0.0f);
    }
    double beat() const { return beat_; }
    // Adds a note rendered alone, wrapping around the loop; pan -1 left .. 1 right.
    // Adds a note rendered alone, wrapping around the loop; pan -1 left .. 1 right. `room` is how
    // much of it also goes to the reverb.
    void Add(const Buffer& note, double at, double pan, double room = 0) {
        // Equal-power panning: the squares of l and r add up to 1, so a note keeps its power
        // wherever it sits, with about 0.707 on both sides at the centre. A pan outside -1..1
        // would put a negative number under one of the roots.
        const double l = std::sqrt(0.5 * (1 - pan)), r = std::sqrt(0.5 * (1 + pan));
        // The time must not be negative, because it is cast to an unsigned index before the
        // modulo.
        size_t pos = static_cast<size_t>(std::llround(at * kRate)) % n_;
        for (float v : note) {
            left_[pos] += static_cast<float>(v * l);
            right_[pos] += static_cast<float>(v * r);
            // The reverb feed is mono and taken before panning, so `room` alone decides how much
            // of a note reaches it.
            if (room > 0) send_[pos] += static_cast<float>(v * room);
            if (++pos == n_) pos = 0;
        }
    }
    // Call once, after the last Add: the channels are moved into the Song and the Mixer is left
    // without them.
    Song Finish(std::string name, double bpm, int bars, double peak) {
        // Both sides hear the same feed through combs of different lengths, so their tails differ
        // and the room sounds wide.
        Reverb(send_, left_, {1307, 1637, 1811, 1931});
        Reverb(send_, right_, {1361, 1693, 1867, 1999});
        // One peak is taken over both channels and one gain applied to both, which keeps the
        // stereo balance. It is measured after the reverb, so the tail counts too. A silent mix
        // keeps a gain of 1 instead of dividing by zero.
        double p = 0;
        for (size_t i = 0; i < n_; ++i)
            p = std::max({p, std::abs(double(left_[i])), std::abs(double(right_[i]))});
        const float scale = p > 0 ? static_cast<float>(peak / p) : 1.0f;
        for (size_t i = 0; i < n_; ++i) {
            left_[i] *= scale;
            right_[i] *= scale;
        }
        return Song{std::move(name), bpm, bars, std::move(left_), std::move(right_)};
    }

private:
    // A small room: four feedback combs into two all-passes. It runs over the loop twice and keeps
    // the second pass, so the tail of the last bar rings on into the first as it does when played.
    void Reverb(const std::vector<float>& in, std::vector<float>& out, std::initializer_list<size_t> combs) {
        // A ring buffer whose current cell holds the oldest sample. Tap must come before Push,
        // which overwrites that cell; the delay is then exactly line.size() samples.
        struct Delay {
            std::vector<float> line;
            size_t at = 0;
            float Tap() const { return line[at]; }
            void Push(float v) {
                line[at] = v;
                if (++at == line.size()) at = 0;
            }
        };
        std::vector<Delay> comb;
        for (size_t d : combs) comb.push_back({std::vector<float>(d, 0.0f)});
        Delay ap1{std::vector<float>(225, 0.0f)}, ap2{std::vector<float>(76, 0.0f)};
        std::vector<float> damp(comb.size(), 0.0f);
        // The first pass writes nothing to `out`; it is there to fill the delay lines with the
        // tail of the loop's end.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n_; ++i) {
                float sum = 0;
                for (size_t c = 0; c < comb.size(); ++c) {
                    const float y = comb[c].Tap();
                    damp[c] = y * 0.7f + damp[c] * 0.3f;  // high frequencies die sooner
                    // The damping filter passes low frequencies at full level, so 0.8 is the most
                    // that goes round again. It must stay below 1 or the tail would grow instead
                    // of dying.
                    comb[c].Push(in[i] + damp[c] * 0.8f);
                    sum += y;
                }
                // The all-passes smear the comb echoes into a denser tail without favouring a
                // frequency. The same 0.6 has to appear in both lines, or the level would depend
                // on pitch.
                for (Delay* ap : {&ap1, &ap2}) {
                    const float d = ap->Tap();
                    const float y = d - 0.6f * sum;
                    ap->Push(sum + 0.6f * y);
                    sum = y;
                }
                if (pass == 1) out[i] += sum * 0.25f;
            }
    }

private:
    double beat_;
    // Loop length in samples, shared by the three buffers below.
    size_t n_;
    std::vector<float> left_, right_, send_;
};

struct Slot {
    int eighth;
    int length;  // in eighths
};

// In each pattern a slot starts where the one before ends and the lengths add up to 8, so a bar
// has neither gaps nor overlaps. Adding a pattern changes what Compose draws and with it the
// existing tunes.
const std::vector<std::vector<Slot>>& Rhythms() {
    static const std::vector<std::vector<Slot>> k = {
        {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
        {{0, 3}, {3, 1}, {4, 4}},
        {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
        {{0, 2}, {2, 2}, {4, 3}, {7, 1}},
        {{0, 1}, {1, 2}, {3, 2}, {5, 3}},
    };
    return k;
}

// Pitch is a MIDI note number; times stay in beats until the caller knows the tempo.
struct Note {
    double start, length;  // in beats from the section's start
    int pitch;
};

// A melody over the section's chords: chord tones on the strong eighths, steps of the scale in between,
// four-bar phrases whose last bar rests on a long chord tone.
std::vector<Note> Compose(const Section& s, const std::vector<int>& scale, int lo, int hi, Rng& rng) {
    std::vector<Note> out;
    // Starts in the middle of the range, for example at 75 for 67..84, so the first chord tone is
    // picked near there.
    int pitch = (lo + hi) / 2;
    // The scale holds absolute pitch classes, not steps from a key note, so its order does not
    // matter.
    auto inScale = [&](int p) {
        return std::find(scale.begin(), scale.end(), ((p % 12) + 12) % 12) != scale.end();
    };
    // Moves at least one semitone, then on to the next scale note. With the game track's scale, 77
    // going up passes 78 and 79 and lands on 80. An empty scale would loop forever.
    auto step = [&](int p, int dir) {
        do p += dir;
        while (!inScale(p));
        return p;
    };
    // Two rhythms are drawn for the whole section, so it keeps recognisable motifs: in each group
    // of four bars the order is A, B, A, cadence.
    int motifA = rng.Below(static_cast<int>(Rhythms().size()));
    int motifB = rng.Below(static_cast<int>(Rhythms().size()));
    for (size_t bar = 0; bar < s.chords.size(); ++bar) {
        const ChordSym chord = Parse(s.chords[bar]);
        // The range must hold at least one tone of the chord, since the nearest one is
        // dereferenced below. An octave or more is enough.
        const std::vector<int> tones = Tones(chord, lo, hi);
        const bool cadence = bar % 4 == 3;
        std::vector<Slot> rhythm = cadence ? std::vector<Slot>{{0, 2}, {2, 6}}
                                           : Rhythms()[static_cast<size_t>(bar % 2 == 0 ? motifA : motifB)];
        for (const Slot& slot : rhythm) {
            // Beats 1 and 3 are strong, and so is a note of three eighths or longer wherever it
            // starts, since a long note off the chord would stand out.
            const bool strong = slot.eighth % 4 == 0 || slot.length >= 3;
            if (strong) {
                // The nearest chord tone, or the next one over now and then.
                auto it = std::min_element(tones.begin(), tones.end(), [&](int a, int b) {
                    // On a tie the first, lower tone wins: from 74 over a C chord, 72 is taken
                    // before 76.
                    return std::abs(a - pitch) < std::abs(b - pitch);
                });
                int chosen = *it;
                // The draw comes first in the condition, so it is used up even when there is no
                // higher tone.
                if (rng.Below(3) == 0 && it + 1 != tones.end()) chosen = *(it + 1);
                pitch = chosen;
            } else {
                // The direction is drawn before the range overrules it, so the number of draws
                // does not depend on the pitch. Near an edge the line is turned back inwards.
                int dir = rng.Below(2) ? 1 : -1;
                if (pitch > hi - 3) dir = -1;
                if (pitch < lo + 3) dir = 1;
                pitch = step(pitch, dir);
                // One time in four the line skips a scale note instead of moving to its neighbour.
                if (rng.Below(4) == 0) pitch = step(pitch, dir);
            }
            // Eighths become beats: slot {4, 2} in bar 1 starts at 4 + 2 = 6 and lasts one beat.
            out.push_back({bar * 4.0 + slot.eighth * 0.5, slot.length * 0.5, pitch});
        }
    }
    return out;
}

// Calls `draw` at once on an empty buffer, so the lambdas may capture locals by reference. They
// draw from time 0, and Mixer::Add places the result.
Buffer Render(auto&& draw) {
    Buffer b;
    draw(b);
    return b;
}

}  // namespace

// A relaxed major-key tune: keys, a walking bass, the melody with its echo; `withKit` adds drums.
static Song CalmSong(std::string name, double bpm, const std::vector<Section>& form, uint64_t seed,
                     bool withKit, double peak) {
    int bars = 0;
    for (const auto& s : form) bars += static_cast<int>(s.chords.size());
    Mixer mix(bpm, bars);
    const double beat = mix.beat();
    const std::vector<int> major = {0, 2, 4, 5, 7, 9, 11};
    // One generator serves the melodies in form order, so a new label early in the form changes
    // the tunes composed after it.
    Rng rng(seed);
    std::map<char, std::vector<Note>> melodies;

    double t = 0;  // beats
    for (const Section& s : form) {
        if (s.melody && !melodies.count(s.label)) melodies[s.label] = Compose(s, major, 67, 84, rng);
        for (size_t bar = 0; bar < s.chords.size(); ++bar) {
            const double b0 = (t + bar * 4.0) * beat;
            const ChordSym c = Parse(s.chords[bar]);
            // Keys: the chord in the middle register, struck on 1 and softly again on 3.
            for (int p : Tones(c, 55, 67)) {
                // 2.1 beats reach slightly past the second stroke, so the chord does not break off
                // in the middle of the bar.
                mix.Add(Render([&](Buffer& b) { Keys(b, 0, Midi(p), 2.1 * beat, 0.11); }), b0, -0.3, 0.5);
                mix.Add(Render([&](Buffer& b) { Keys(b, 0, Midi(p), 1.9 * beat, 0.06); }), b0 + 2 * beat, 0.3,
                        0.5);
            }
            // Bass: root, fifth on the and of two, root on three.
            const int root = 36 + c.root;
            // The root lies in 36..47, and the note on three is the root an octave higher. For G
            // that makes 43, 50, 55.
            auto bass = [&](int pitch, double len) {
                return Render([&](Buffer& b) {
                    ToneSpec s;
                    s.f0 = Midi(pitch);
                    s.wave = Wave::Triangle;
                    s.amp = 0.32;
                    s.env = {0.005, 0.05, len * 2, 0.3};
                    Tone(b, 0, len, s);
                });
            };
            mix.Add(bass(root, 1.4 * beat), b0, 0);
            mix.Add(bass(root + 7, 0.45 * beat), b0 + 1.5 * beat, 0);
            mix.Add(bass(root + 12, 1.8 * beat), b0 + 2 * beat, 0);
            // Drums: kick on 1 and 3, a soft snare on 2 and 4, eighth hats.
            Rng drums(static_cast<uint64_t>(t * 16 + bar) + 7);
            // The drums come last in the bar, so a part added below this line would be missing
            // from tracks without a kit.
            if (!withKit) continue;
            mix.Add(Render([&](Buffer& b) { Kick(b, 0, 0.55); }), b0, 0);
            mix.Add(Render([&](Buffer& b) { Kick(b, 0, 0.55); }), b0 + 2 * beat, 0);
            if (s.melody) {
                // The hits share `drums` by reference, so each gets fresh noise. That generator is
                // seeded from the bar's position and apart from `rng`, so changing the kit leaves
                // the melody alone.
                mix.Add(Render([&](Buffer& b) { Snare(b, 0, 0.28, drums); }), b0 + beat, 0.1, 0.4);
                mix.Add(Render([&](Buffer& b) { Snare(b, 0, 0.28, drums); }), b0 + 3 * beat, 0.1, 0.4);
            }
            for (int e = 0; e < 8; ++e)
                mix.Add(Render([&](Buffer& b) { HiHat(b, 0, e % 2 ? 0.07 : 0.11, false, drums); }),
                        b0 + e * 0.5 * beat, -0.4);
        }
        if (s.melody)
            for (const Note& n : melodies[s.label]) {
                // The 8 percent left out separates repeated notes: a beat of 0.6 s sounds for
                // 0.552 s.
                const double len = n.length * beat * 0.92;
                Buffer note = Render([&](Buffer& b) {
                    ToneSpec m;
                    m.f0 = Midi(n.pitch);
                    m.wave = Wave::Pulse25;
                    m.amp = 0.2;
                    m.env = {0.01, 0.04, len * 2.5, 0.55};
                    m.cutoff = 3200;
                    // Vibrato is kept for notes of at least three eighths.
                    m.vibratoHz = n.length >= 1.5 ? 5 : 0;
                    m.vibratoCents = 12;
                    Tone(b, 0, len, m);
                });
                const double at = (t + n.start) * beat;
                mix.Add(note, at, 0.2, 0.5);
                Buffer echo = note;
                for (float& v : echo) v *= 0.3f;
                // The echo comes a dotted eighth later on the other side, without reverb. Past the
                // last bar it wraps to the start of the loop.
                mix.Add(echo, at + 0.75 * beat, -0.5);
            }
        t += 4.0 * static_cast<double>(s.chords.size());
    }
    return mix.Finish(std::move(name), bpm, bars, peak);
}

Song MakeTitleBGM(double peak) {
    const std::vector<Section> form = {
        {'I', {"C", "Am", "F", "G"}, false},
        {'A', {"C", "G", "Am", "F", "C", "G", "F", "G"}, true},
        {'B', {"Am", "Em", "F", "C", "Dm", "G", "Em", "G"}, true},
        {'A', {"C", "G", "Am", "F", "C", "G", "F", "G"}, true},
    };
    // The first 100 is the tempo, the second the melody seed; another seed gives other tunes over
    // the same chords.
    return CalmSong("TitleBGM", 100, form, 100, true, peak);
}

// The lobby and the shop: slower and softer than the title, no kit, so the stage's drive stands out.
Song MakeLobbyBGM(double peak) {
    const std::vector<Section> form = {
        {'A', {"F", "Dm", "Bb", "C", "F", "Am", "Bb", "C"}, true},
        {'B', {"Dm", "Am", "Bb", "F", "Gm", "C", "Bb", "C"}, true},
        {'A', {"F", "Dm", "Bb", "C", "F", "Am", "Bb", "C"}, true},
    };
    return CalmSong("LobbyBGM", 84, form, 300, false, peak);
}

// Has its own arrangement instead of CalmSong's: 40 bars at 150 bpm, a loop of 64 s.
Song MakeGameBGM(double peak) {
    const double bpm = 150;
    const std::vector<Section> form = {
        {'I', {"Am", "Am", "F", "E"}, true},
        {'A', {"Am", "F", "G", "E", "Am", "F", "Dm", "E"}, true},
        {'B', {"F", "G", "Am", "Am", "Dm", "E", "Am", "E7"}, true},
        {'D', {"Am", "F", "G", "E", "Am", "F", "Dm", "E"}, true},  // the A chords, a new line over them
        {'C', {"F", "E", "Dm", "E", "F", "G", "Bb", "E"}, true},
        {'J', {"Am", "F", "Dm", "E"}, true},
    };
    int bars = 0;
    for (const auto& s : form) bars += static_cast<int>(s.chords.size());
    Mixer mix(bpm, bars);
    const double beat = mix.beat();
    // Pitch class 8 replaces 7 here. Chord tones are not checked against the scale, so a G chord
    // still brings its 7.
    const std::vector<int> harmonicMinor = {9, 11, 0, 2, 4, 5, 8};
    Rng rng(200);
    std::map<char, std::vector<Note>> melodies;

    double t = 0;
    for (const Section& s : form) {
        if (s.melody && !melodies.count(s.label)) melodies[s.label] = Compose(s, harmonicMinor, 69, 88, rng);
        for (size_t bar = 0; bar < s.chords.size(); ++bar) {
            const double b0 = (t + bar * 4.0) * beat;
            const ChordSym c = Parse(s.chords[bar]);
            // Sixteenth-note arpeggio of plucks, up and down the chord.
            const std::vector<int> tones = Tones(c, 57, 76);
            for (int i = 0; i < 16; ++i) {
                // The index runs 0, 1, 2, 3, 2, 1 and starts afresh in each bar. The modulo keeps
                // it valid for a chord with fewer than four tones in the range.
                const size_t k = static_cast<size_t>(i % 6 < 4 ? i % 6 : 6 - i % 6) % tones.size();
                const int p = tones[k];
                mix.Add(Render([&](Buffer& b) {
                            ToneSpec s;
                            s.f0 = Midi(p);
                            s.wave = Wave::Saw;
                            s.amp = i % 4 == 0 ? 0.15 : 0.11;
                            // The pluck lasts 0.2 s while a sixteenth is 0.1 s here, so neighbours
                            // overlap.
                            s.env = {0.002, 0, 0.18, 0};
                            s.cutoff = 2600;
                            Tone(b, 0, 0.2, s);
                        }),
                        b0 + i * 0.25 * beat, i % 2 ? 0.7 : -0.7, 0.2);
            }
            // Driving eighth-note bass, dark, touching the chord's third so a minor chord sounds minor.
            const int root = 36 + c.root;
            for (int e = 0; e < 8; ++e) {
                // The figure is root, root, octave, third, played twice a bar; for Am that is 45,
                // 45, 57, 48.
                const int p = root + (e % 4 == 3 ? c.intervals[1] : e % 4 == 2 ? 12 : 0);
                mix.Add(Render([&](Buffer& b) {
                            ToneSpec s;
                            s.f0 = Midi(p);
                            s.wave = Wave::Saw;
                            s.amp = 0.3;
                            s.env = {0.003, 0.02, 0.35, 0.2};
                            s.cutoff = 420;
                            Tone(b, 0, 0.45 * beat, s);
                        }),
                        b0 + e * 0.5 * beat, 0);
            }
            // Four on the floor, snare on 2 and 4, sixteenth hats, open hats on the off-beats.
            Rng drums(static_cast<uint64_t>(t * 16 + bar) + 11);
            for (int q = 0; q < 4; ++q)
                mix.Add(Render([&](Buffer& b) { Kick(b, 0, 0.42); }), b0 + q * beat, 0);
            if (s.melody || s.label == 'J') {
                mix.Add(Render([&](Buffer& b) { Snare(b, 0, 0.45, drums); }), b0 + beat, 0.1, 0.3);
                mix.Add(Render([&](Buffer& b) { Snare(b, 0, 0.45, drums); }), b0 + 3 * beat, 0.1, 0.3);
            }
            for (int i = 0; i < 16; ++i) {
                const bool open = s.label != 'I' && i % 4 == 2;
                mix.Add(
                    Render([&](Buffer& b) { HiHat(b, 0, open ? 0.16 : (i % 2 ? 0.1 : 0.15), open, drums); }),
                    b0 + i * 0.25 * beat, i % 2 ? 0.5 : -0.5);
            }
            // A crash marks the first bar of a section, except in the intro.
            if (bar == 0 && s.label != 'I')
                mix.Add(Render([&](Buffer& b) {
                            NoiseSpec crash;
                            crash.amp = 0.18;
                            crash.env = {0.001, 0, 1.2, 0};
                            crash.highpass = 4000;
                            Noise(b, 0, 1.3, crash, drums);
                        }),
                        b0, 0.3);
        }
        if (s.melody)
            for (const Note& n : melodies[s.label]) {
                const double len = n.length * beat * 0.8;
                Buffer note = Render([&](Buffer& b) {
                    ToneSpec m;
                    m.f0 = Midi(n.pitch);
                    m.wave = Wave::Square;
                    m.amp = 0.2;
                    m.env = {0.004, 0.02, len * 1.5, 0.5};
                    m.cutoff = 4500;
                    m.vibratoHz = n.length >= 1.5 ? 6.5 : 0;
                    m.vibratoCents = 15;
                    Tone(b, 0, len, m);
                });
                const double at = (t + n.start) * beat;
                mix.Add(note, at, 0.2, 0.35);
                Buffer echo = note;
                for (float& v : echo) v *= 0.25f;
                mix.Add(echo, at + 0.75 * beat, -0.7);
            }
        // The melody above is placed from the section's start, so t may move on only after it.
        t += 4.0 * static_cast<double>(s.chords.size());
    }
    return mix.Finish("GameBGM", bpm, bars, peak);
}

}  // namespace sfx
