#include "Effects.h"

#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

namespace sfx {

namespace {

using Maker = std::function<void(Buffer&, Rng&)>;

// Sets the five fields that the tones here have in common and leaves cutoff, vibrato and tremolo
// at ToneSpec's defaults. Callers that need those change the returned copy before passing it to
// Tone.
ToneSpec T(double f0, double f1, Wave w, double amp, Env env) {
    ToneSpec s;
    s.f0 = f0;
    s.f1 = f1;
    s.wave = w;
    s.amp = amp;
    s.env = env;
    return s;
}

// The noise counterpart of T. It has no parameter for highpass, which therefore keeps its default.
NoiseSpec N(double amp, Env env, double lo0 = 0, double lo1 = 0, double q = 1) {
    NoiseSpec s;
    s.amp = amp;
    s.env = env;
    s.lo0 = lo0;
    s.lo1 = lo1;
    s.q = q;
    return s;
}

// Rendered past its nominal length so it dies away on its own decay.
void Blip(Buffer& b, double at, double f, double len, Wave w, double amp) {
    ToneSpec s = T(f, 0, w, amp, {0.003, 0.01, len * 0.6, 0});
    s.cutoff = 6000;
    Tone(b, at, len * 1.6, s);
}

// Starts one bell every step seconds and passes ring to each, so notes overlap when ring is longer
// than step. RankUp's four notes at step 0.11 start at 0, 0.11, 0.22 and 0.33, and with a ring of
// 0.7 the first still sounds when the last begins. Notes are MIDI numbers; an empty list adds
// nothing.
void Arpeggio(Buffer& b, double at, std::initializer_list<double> notes, double step, double ring,
              double amp) {
    double t = at;
    for (double n : notes) {
        Bell(b, t, Midi(n), ring, amp);
        t += step;
    }
}

// A held chord in a soft saw, low-passed so it sounds like brass more than a buzzer.
void Chord(Buffer& b, double at, std::initializer_list<double> notes, double len, double amp) {
    // amp applies to each note, not to the chord, so the level grows with the number of notes:
    // four at 0.18 can add up to 0.72. Fuller chords are given a smaller amp for that reason.
    for (double n : notes) {
        ToneSpec s = T(Midi(n), 0, Wave::Saw, amp, {0.02, 0.1, len * 1.5, 0.5});
        s.cutoff = 2500;
        s.vibratoHz = 5;
        s.vibratoCents = 8;
        Tone(b, at, len, s);
    }
}

// The hits share a build, not a sound: a low thump for weight, a body in the 200-800 Hz band that
// says what was struck, a band of noise for the contact, and a room after it. `v` moves each take a
// little in pitch and colour.
void Thump(Buffer& b, double at, double f0, double f1, double amp, double decay) {
    Tone(b, at, decay * 1.3, T(f0, f1, Wave::Sine, amp, {0.001, 0.004, decay, 0}));
}

void Body(Buffer& b, double at, double f0, double f1, Wave w, double amp, double decay, double cutoff) {
    ToneSpec s = T(f0, f1, w, amp, {0.001, 0.01, decay, 0});
    s.cutoff = cutoff;
    Tone(b, at, decay * 1.4, s);
}

// The player's swing landing: a solid smack.
void Attack(Buffer& b, Rng& r, double v) {
    Thump(b, 0, 150 * v, 58 * v, 0.6, 0.14);
    Body(b, 0, 480 * v, 300 * v, Wave::Triangle, 0.5, 0.18, 2200);
    Noise(b, 0, 0.1, N(1.5, {0.0008, 0.008, 0.06, 0}, 2400 * v, 1300 * v, 1.0), r);
    Room(b, 0.12);
}

// A critical: louder (its own class), brighter and ringing like struck metal over the smack.
void Critical(Buffer& b, Rng& r, double v) {
    Thump(b, 0, 170 * v, 60 * v, 0.6, 0.14);
    Body(b, 0, 620 * v, 420 * v, Wave::Triangle, 0.4, 0.16, 2600);
    Noise(b, 0, 0.07, N(1.0, {0.0005, 0.004, 0.04, 0}, 4200 * v, 3200 * v, 1.0), r);
    // The ring outlasts the smack, inharmonic like a struck pan.
    for (auto [f, a, d] : {std::tuple{1250.0, 0.4, 0.6},
                           {1873.0, 0.3, 0.5},
                           {2960.0, 0.24, 0.4},
                           {4110.0, 0.16, 0.3},
                           {5470.0, 0.1, 0.22}})
        Tone(b, 0.004, d * 1.2, T(f * v, 0, Wave::Sine, a, {0.0008, 0, d, 0}));
    Room(b, 0.16);
}

// A coworker taking the blow: duller and lower than the swing.
void Damage(Buffer& b, Rng& r, double v) {
    Thump(b, 0, 130 * v, 52 * v, 0.8, 0.2);
    Body(b, 0, 300 * v, 200 * v, Wave::Triangle, 0.45, 0.22, 1200);
    Noise(b, 0, 0.07, N(0.6, {0.001, 0.004, 0.05, 0}, 1100 * v, 700 * v, 1.2), r);
    Room(b, 0.1);
}

// The player hit back: low and dissonant, two notes a semitone apart grinding under the punch.
void CounterDamage(Buffer& b, Rng& r, double v) {
    Thump(b, 0, 100 * v, 42 * v, 0.8, 0.2);
    // A tritone and a semitone over the root, sagging: it hurts.
    for (double f : {98.0, 103.8, 138.6}) Body(b, 0.01, f * v, f * v * 0.85, Wave::Saw, 0.32, 0.38, 700);
    Noise(b, 0, 0.05, N(0.4, {0.001, 0.004, 0.03, 0}, 450 * v, 300 * v, 1.6), r);
    Room(b, 0.12);
}

// A coworker's counter-attack: a quick swing through the air and a slap.
void Counter(Buffer& b, Rng& r, double v) {
    Noise(b, 0, 0.13, N(0.5, {0.05, 0, 0.07, 0}, 800 * v, 2400 * v, 1.6), r);
    Noise(b, 0.11, 0.07, N(1.0, {0.0005, 0.003, 0.04, 0}, 2300 * v, 1600 * v, 1.4), r);
    Body(b, 0.11, 300 * v, 190 * v, Wave::Triangle, 0.45, 0.16, 1500);
    Thump(b, 0.11, 140 * v, 60 * v, 0.5, 0.12);
    Room(b, 0.1);
}

// Coin: a short high note jumping up a fourth.
void Salary(Buffer& b, Rng&, double v) {
    Tone(b, 0, 0.08, T(Midi(83) * v, 0, Wave::Square, 0.35, {0.001, 0.06, 0.05, 0}));
    Tone(b, 0.075, 0.4, T(Midi(88) * v, 0, Wave::Square, 0.35, {0.001, 0.05, 0.35, 0}));
    Bell(b, 0.075, Midi(100) * v, 0.3, 0.15);
    Room(b, 0.08);
}

// The effects heard most, made in several takes so a run of them is not one sound over and over.
struct Varied {
    const char* name;
    void (*make)(Buffer&, Rng&, double);
};
constexpr Varied kVaried[] = {{"Attack", Attack},   {"Critical", Critical},           {"Damage", Damage},
                              {"Counter", Counter}, {"CounterDamage", CounterDamage}, {"Salary", Salary}};
// Take 0 is the clip itself; the others are a little off in pitch and colour.
constexpr double kTakeShift[] = {1.0, 0.94, 1.06, 0.9};

const std::vector<std::pair<const char*, Maker>>& Makers() {
    static const std::vector<std::pair<const char*, Maker>> k = {
        {"Awake",  // startled: two quick rising whoops
         [](Buffer& b, Rng&) {
             Tone(b, 0, 0.14, T(420, 840, Wave::Triangle, 0.6, {0.005, 0.05, 0.3, 0}));
             Tone(b, 0.16, 0.2, T(520, 1250, Wave::Triangle, 0.7, {0.005, 0.08, 0.4, 0}));
         }},
        {"Click", [](Buffer& b, Rng&) { Blip(b, 0, 1800, 0.035, Wave::Sine, 0.7); }},
        {"Close",
         [](Buffer& b, Rng&) {
             Blip(b, 0, 950, 0.05, Wave::Triangle, 0.6);
             Blip(b, 0.05, 620, 0.07, Wave::Triangle, 0.6);
         }},
        {"Count123",  // three ticks a second apart as the count-down shows 3, 2, 1, then a bright "go"
         [](Buffer& b, Rng& r) {
             for (int i = 0; i < 3; ++i) {
                 Tone(b, i * 1.0, 0.16, T(988, 0, Wave::Square, 0.35, {0.002, 0.03, 0.14, 0}));
                 Tone(b, i * 1.0, 0.16, T(1976, 0, Wave::Sine, 0.2, {0.002, 0.0, 0.08, 0}));
             }
             // An octave up and a chord under it: the start, not a fourth tick.
             Tone(b, 3.0, 0.5, T(1976, 0, Wave::Square, 0.3, {0.002, 0.08, 0.35, 0}));
             Chord(b, 3.0, {83, 87, 90}, 0.55, 0.12);
             Noise(b, 3.0, 0.25, N(0.25, {0.002, 0, 0.2, 0}, 6000, 9000, 1.2), r);
         }},
        {"Page",  // paper: a few dry rustles and a soft swish as the sheet turns
         [](Buffer& b, Rng& r) {
             Noise(b, 0, 0.22, N(0.35, {0.06, 0.03, 0.12, 0}, 1400, 2200, 0.8), r);
             for (int i = 0; i < 7; ++i) {
                 const double at = 0.02 + 0.03 * i + 0.01 * r.Uniform();
                 Noise(b, at, 0.03,
                       N(0.3 + 0.4 * r.Uniform(), {0.002, 0, 0.02, 0}, 3000 + 2500 * r.Uniform(), 0, 2.0), r);
             }
             Room(b, 0.06);
         }},
        {"Throw",  // a whoosh passing by: up in pitch as it nears, down as it goes
         [](Buffer& b, Rng& r) {
             Noise(b, 0, 0.24, N(0.8, {0.16, 0.02, 0.1, 0.6}, 450, 1900, 2.2), r);
             Noise(b, 0.2, 0.3, N(0.8, {0.02, 0.02, 0.2, 0}, 1900, 500, 2.2), r);
         }},
        {"InformError",  // a gentle two-note "uh-oh", soft-edged
         [](Buffer& b, Rng&) {
             ToneSpec s = T(Midi(67), 0, Wave::Triangle, 0.4, {0.015, 0.06, 0.15, 0.3});
             s.cutoff = 1400;
             Tone(b, 0, 0.2, s);
             s.f0 = Midi(64);
             Tone(b, 0.2, 0.3, s);
         }},
        {"GameOver",  // a slow chromatic fall that ends low
         [](Buffer& b, Rng&) {
             const double notes[] = {67, 66, 65, 64};
             for (int i = 0; i < 4; ++i) {
                 const double len = i == 3 ? 1.2 : 0.4;
                 ToneSpec s = T(Midi(notes[i]), i == 3 ? Midi(notes[i]) * 0.94 : 0, Wave::Triangle, 0.6,
                                {0.01, 0.1, len * 1.3, 0.4});
                 s.vibratoHz = i == 3 ? 5.5 : 0;
                 s.vibratoCents = 25;
                 Tone(b, i * 0.42, len, s);
                 Tone(b, i * 0.42, len, T(Midi(notes[i] - 12), 0, Wave::Sine, 0.4, {0.01, 0.1, len, 0.3}));
             }
         }},
        {"PopUp",
         [](Buffer& b, Rng&) {
             Tone(b, 0, 0.1, T(320, 980, Wave::Sine, 0.8, {0.002, 0.02, 0.09, 0}));
         }},
        {"QualifyFail",  // a flat, beating buzzer
         [](Buffer& b, Rng&) {
             for (double f : {110.0, 116.5}) {
                 ToneSpec s = T(f, 0, Wave::Saw, 0.45, {0.01, 0.55, 0.1, 0});
                 s.cutoff = 1800;
                 Tone(b, 0, 0.7, s);
             }
         }},
        {"RankDown",  // two falling, sagging notes
         [](Buffer& b, Rng&) {
             ToneSpec s = T(Midi(69), Midi(68), Wave::Saw, 0.5, {0.01, 0.2, 0.4, 0.3});
             s.cutoff = 1500;
             Tone(b, 0, 0.35, s);
             s.f0 = Midi(65);
             s.f1 = Midi(62);
             s.vibratoHz = 6;
             s.vibratoCents = 30;
             Tone(b, 0.38, 0.6, s);
         }},
        {"RankUp",
         [](Buffer& b, Rng&) {
             Arpeggio(b, 0, {84, 88, 91, 96}, 0.11, 0.7, 0.4);
         }},
        {"Select",
         [](Buffer& b, Rng&) {
             Blip(b, 0, 660, 0.06, Wave::Square, 0.4);
             Blip(b, 0.06, 990, 0.1, Wave::Square, 0.4);
         }},
        {"Sitdown",  // a soft thump and the chair's creak
         [](Buffer& b, Rng& r) {
             Tone(b, 0, 0.15, T(110, 70, Wave::Sine, 0.8, {0.004, 0.01, 0.12, 0}));
             ToneSpec creak = T(310, 260, Wave::Saw, 0.25, {0.02, 0.05, 0.15, 0});
             creak.vibratoHz = 30;
             creak.vibratoCents = 60;
             creak.cutoff = 1200;
             Tone(b, 0.06, 0.22, creak);
             Noise(b, 0.06, 0.2, N(0.15, {0.02, 0.05, 0.1, 0}, 1500, 1200, 3), r);
         }},
        {"SkillBanana",  // a squishy drop
         [](Buffer& b, Rng&) {
             ToneSpec s = T(640, 150, Wave::Sine, 0.9, {0.003, 0.03, 0.25, 0});
             s.vibratoHz = 18;
             s.vibratoCents = 80;
             Tone(b, 0, 0.3, s);
         }},
        {"SkillShield",  // a shimmering rise
         [](Buffer& b, Rng&) {
             ToneSpec s = T(300, 1200, Wave::Triangle, 0.5, {0.05, 0.4, 0.4, 0});
             s.tremoloHz = 14;
             s.tremoloDepth = 0.5;
             Tone(b, 0, 0.75, s);
             Arpeggio(b, 0.3, {79, 84, 88}, 0.08, 0.5, 0.2);
         }},
        {"SkillSocket",  // a latch clicking home
         [](Buffer& b, Rng& r) {
             Noise(b, 0, 0.02, N(0.8, {0.0005, 0, 0.015, 0}, 3000, 3000, 2), r);
             Noise(b, 0.035, 0.03, N(1.0, {0.0005, 0, 0.02, 0}, 1800, 1800, 2), r);
             Blip(b, 0.035, 1400, 0.06, Wave::Sine, 0.3);
         }},
        {"SkillSpeed",  // a whoosh that rises
         [](Buffer& b, Rng& r) {
             Noise(b, 0, 0.5, N(0.9, {0.15, 0.1, 0.2, 0}, 500, 5000, 2), r);
             Tone(b, 0.05, 0.4, T(400, 1600, Wave::Triangle, 0.25, {0.1, 0.1, 0.2, 0}));
         }},
        {"SkillSpoon",  // a spoon's clink
         [](Buffer& b, Rng&) {
             for (auto [f, a] : {std::pair{2230.0, 0.5}, {3410.0, 0.35}, {5120.0, 0.2}})
                 Tone(b, 0, 0.4, T(f, 0, Wave::Sine, a, {0.0005, 0, 0.35 * 2200 / f, 0}));
         }},
        {"StageClear",  // a fanfare: a rising arpeggio into a held major chord
         [](Buffer& b, Rng&) {
             Arpeggio(b, 0, {72, 76, 79}, 0.12, 0.5, 0.35);
             Chord(b, 0.36, {72, 76, 79, 84}, 1.3, 0.18);
             Bell(b, 0.36, Midi(96), 1.2, 0.2);
         }},
        {"Stun",  // dizzy tweets circling down
         [](Buffer& b, Rng&) {
             for (int i = 0; i < 3; ++i) {
                 ToneSpec s = T(1500 - 150.0 * i, 1000 - 120.0 * i, Wave::Sine, 0.55, {0.01, 0.1, 0.15, 0});
                 s.vibratoHz = 22;
                 s.vibratoCents = 120;
                 Tone(b, i * 0.22, 0.22, s);
             }
         }},
        {"Title",
         [](Buffer& b, Rng&) {
             Arpeggio(b, 0, {79, 84, 88, 91}, 0.14, 0.9, 0.4);
         }},
        {"Tumble",  // a slip: a quick slide up, a fall, and a bump on the floor
         [](Buffer& b, Rng& r) {
             Tone(b, 0, 0.18, T(400, 1500, Wave::Sine, 0.6, {0.005, 0.15, 0.2, 0}));
             Tone(b, 0.18, 0.4, T(1500, 180, Wave::Sine, 0.6, {0.005, 0.3, 0.3, 0}));
             Tone(b, 0.6, 0.22, T(120, 50, Wave::Sine, 1.0, {0.001, 0.01, 0.2, 0}));
             Noise(b, 0.6, 0.12, N(0.5, {0.001, 0, 0.1, 0}, 700, 300, 0.8), r);
         }},
        {"Wakeup",  // a sleepy upward slide
         [](Buffer& b, Rng&) {
             ToneSpec s = T(240, 520, Wave::Triangle, 0.6, {0.08, 0.2, 0.3, 0});
             s.vibratoHz = 5;
             s.vibratoCents = 40;
             Tone(b, 0, 0.5, s);
         }},
        {"EndCaptured",  // a dramatic minor stab over a low hit
         [](Buffer& b, Rng& r) {
             Chord(b, 0, {57, 60, 63, 66}, 0.9, 0.2);
             Kick(b, 0, 0.9);
             Noise(b, 0, 0.3, N(0.3, {0.001, 0, 0.25, 0}, 1500, 500, 0.6), r);
         }},
        {"EndThrow",  // bonk
         [](Buffer& b, Rng& r) {
             Tone(b, 0, 0.3, T(950, 200, Wave::Sine, 0.9, {0.001, 0.01, 0.25, 0}));
             Noise(b, 0, 0.05, N(0.6, {0.0005, 0, 0.04, 0}, 2000, 1500, 1), r);
         }},
        {"Tired",  // a sagging sigh and two pants
         [](Buffer& b, Rng& r) {
             Tone(b, 0, 0.45, T(480, 160, Wave::Triangle, 0.5, {0.05, 0.15, 0.35, 0}));
             Noise(b, 0.45, 0.12, N(0.4, {0.02, 0.02, 0.08, 0}, 900, 700, 1.2), r);
             Noise(b, 0.62, 0.12, N(0.35, {0.02, 0.02, 0.08, 0}, 800, 600, 1.2), r);
         }},
        {"SkillCritical",  // a sparkle and a bright ring
         [](Buffer& b, Rng& r) {
             Arpeggio(b, 0, {88, 91, 95, 100}, 0.05, 0.45, 0.3);
             Noise(b, 0, 0.4, N(0.12, {0.01, 0.05, 0.3, 0}, 8000, 9000, 2), r);
         }},
        {"SkillSocketCancel",
         [](Buffer& b, Rng& r) {
             Blip(b, 0, 700, 0.06, Wave::Triangle, 0.5);
             Blip(b, 0.06, 420, 0.08, Wave::Triangle, 0.5);
             Noise(b, 0.06, 0.02, N(0.5, {0.0005, 0, 0.015, 0}, 1500, 1500, 2), r);
         }},
        {"InformOK",
         [](Buffer& b, Rng&) {
             Keys(b, 0, Midi(79), 0.2, 0.5);
             Keys(b, 0.12, Midi(84), 0.3, 0.5);
         }},
        {"AllClear",  // the big fanfare
         [](Buffer& b, Rng& r) {
             Arpeggio(b, 0, {67, 72, 76, 79, 84}, 0.1, 0.6, 0.3);
             Chord(b, 0.5, {60, 64, 67, 72, 76}, 1.8, 0.14);
             Kick(b, 0.5, 0.6);
             HiHat(b, 0.5, 0.3, true, r);
             Arpeggio(b, 0.9, {96, 100, 103}, 0.15, 0.8, 0.15);
         }},
        {"Reward",
         [](Buffer& b, Rng&) {
             Arpeggio(b, 0, {72, 74, 76, 79, 81, 84, 86, 88}, 0.06, 0.5, 0.28);
         }},
        {"StageEvent",  // a mysterious swell
         [](Buffer& b, Rng&) {
             for (double n : {57.0, 60.0, 64.0, 68.0}) {
                 ToneSpec s = T(Midi(n), 0, Wave::Triangle, 0.25, {0.3, 0.3, 0.4, 0});
                 s.tremoloHz = 9;
                 s.tremoloDepth = 0.6;
                 Tone(b, 0, 0.9, s);
             }
         }},
        {"StageEventActive",
         [](Buffer& b, Rng& r) {
             Arpeggio(b, 0, {69, 73, 76, 81}, 0.07, 0.5, 0.3);
             Chord(b, 0.28, {69, 73, 76, 81}, 0.9, 0.15);
             HiHat(b, 0.28, 0.25, true, r);
         }},
        {"Exchange",  // till: the drawer's clack and a bell
         [](Buffer& b, Rng& r) {
             Noise(b, 0, 0.06, N(0.8, {0.0005, 0, 0.04, 0}, 1200, 900, 1), r);
             Noise(b, 0.07, 0.04, N(0.7, {0.0005, 0, 0.03, 0}, 2500, 2500, 2), r);
             ToneSpec bell = T(2100, 0, Wave::Sine, 0.4, {0.001, 0, 0.55, 0});
             bell.tremoloHz = 18;
             bell.tremoloDepth = 0.3;
             Tone(b, 0.1, 0.6, bell);
             bell.f0 = 3150;
             bell.amp = 0.25;
             Tone(b, 0.1, 0.5, bell);
         }},
        {"RankUpReward",
         [](Buffer& b, Rng&) {
             Arpeggio(b, 0, {84, 88, 91}, 0.09, 0.6, 0.35);
             Tone(b, 0.3, 0.08, T(Midi(95), 0, Wave::Square, 0.3, {0.001, 0.06, 0.05, 0}));
             Tone(b, 0.37, 0.5, T(Midi(100), 0, Wave::Square, 0.3, {0.001, 0.05, 0.4, 0}));
         }},
        {"Attendance",  // a rubber stamp and a ding
         [](Buffer& b, Rng& r) {
             Tone(b, 0, 0.12, T(160, 80, Wave::Sine, 0.8, {0.001, 0, 0.1, 0}));
             Noise(b, 0, 0.06, N(0.5, {0.0005, 0, 0.05, 0}, 800, 500, 0.8), r);
             Bell(b, 0.12, Midi(91), 0.5, 0.35);
         }},
        {"DadJoke",  // ba-dum-tss
         [](Buffer& b, Rng& r) {
             Tom(b, 0, 180, 0.7);
             Tom(b, 0.15, 130, 0.7);
             Kick(b, 0.3, 0.6);
             HiHat(b, 0.3, 0.5, true, r);
             Noise(b, 0.3, 0.7, N(0.2, {0.001, 0, 0.65, 0}, 6000, 5000, 0.6), r);
         }},
        {"DadJokeActive",  // the sad trombone: three steps down and a long wobbling note
         [](Buffer& b, Rng&) {
             const double notes[] = {62, 61, 60};
             for (int i = 0; i < 3; ++i) {
                 ToneSpec s = T(Midi(notes[i]), 0, Wave::Saw, 0.5, {0.03, 0.15, 0.3, 0.5});
                 s.cutoff = 1100;
                 Tone(b, i * 0.3, 0.28, s);
             }
             ToneSpec s = T(Midi(59), Midi(58), Wave::Saw, 0.5, {0.03, 0.4, 0.4, 0.5});
             s.cutoff = 1100;
             s.vibratoHz = 6;
             s.vibratoCents = 40;
             Tone(b, 0.9, 0.7, s);
         }},
        {"Monillness",  // a queasy gurgle
         [](Buffer& b, Rng&) {
             ToneSpec s = T(180, 120, Wave::Triangle, 0.7, {0.02, 0.3, 0.3, 0});
             s.vibratoHz = 9;
             s.vibratoCents = 300;
             Tone(b, 0, 0.65, s);
         }},
        {"MonillnessActive",
         [](Buffer& b, Rng& r) {
             ToneSpec s = T(420, 90, Wave::Saw, 0.45, {0.02, 0.4, 0.5, 0});
             s.vibratoHz = 7;
             s.vibratoCents = 250;
             s.cutoff = 900;
             Tone(b, 0, 1.0, s);
             Noise(b, 0.2, 0.6, N(0.2, {0.1, 0.2, 0.3, 0}, 400, 200, 2), r);
         }},
        {"BossChase",  // a rising two-note alert: he has seen you
         [](Buffer& b, Rng&) {
             for (int i = 0; i < 2; ++i) {
                 ToneSpec s = T(Midi(64 + 5 * i), Midi(66 + 5 * i), Wave::Saw, 0.4, {0.005, 0.08, 0.15, 0});
                 s.cutoff = 2600;
                 Tone(b, i * 0.14, 0.2, s);
                 Tone(b, i * 0.14, 0.2, T(Midi(52 + 5 * i), 0, Wave::Square, 0.2, {0.005, 0.08, 0.15, 0}));
             }
         }},
        {"BossRage",  // a siren swelling up a fifth over a low growl
         [](Buffer& b, Rng& r) {
             for (int i = 0; i < 2; ++i) {
                 ToneSpec s = T(Midi(60), Midi(67), Wave::Saw, 0.35, {0.04, 0.2, 0.25, 0});
                 s.cutoff = 2200;
                 s.vibratoHz = 7;
                 s.vibratoCents = 30;
                 Tone(b, i * 0.35, 0.35, s);
             }
             ToneSpec growl = T(70, 60, Wave::Saw, 0.35, {0.05, 0.4, 0.3, 0});
             growl.cutoff = 500;
             growl.tremoloHz = 18;
             growl.tremoloDepth = 0.5;
             Tone(b, 0, 0.75, growl);
             Noise(b, 0, 0.7, N(0.12, {0.1, 0.3, 0.3, 0}, 400, 900, 1.5), r);
         }},
        {"TimeTick",  // a dry clock tick, higher than the count-down's
         [](Buffer& b, Rng& r) {
             Tone(b, 0, 0.09, T(1568, 0, Wave::Triangle, 0.5, {0.001, 0.01, 0.07, 0}));
             Noise(b, 0, 0.02, N(0.4, {0.0005, 0, 0.015, 0}, 4000, 4000, 2), r);
         }},
    };
    return k;
}

// The office under a stage: air handling, a hum and far-off keyboards. Rendered a little long and
// folded back on itself, so the loop has no seam.
Buffer Ambience(Rng& rng) {
    constexpr double kLoop = 8.0, kFold = 1.0;
    Buffer b;
    EnsureLength(b, kLoop + kFold);
    Noise(b, 0, kLoop + kFold, N(0.35, {0.01, kLoop + kFold, 0, 1}, 300, 300, 0.5), rng);
    ToneSpec hum = T(100, 0, Wave::Sine, 0.05, {0.01, kLoop + kFold, 0, 1});
    Tone(b, 0, kLoop + kFold, hum);
    for (int i = 0; i < 40; ++i) {
        const double at = rng.Uniform() * (kLoop + kFold - 0.1);
        Noise(b, at, 0.03, N(0.08 + 0.06 * rng.Uniform(), {0.0005, 0, 0.02, 0}, 2500, 2500, 3), rng);
    }
    const size_t loop = static_cast<size_t>(kLoop * kRate), fold = static_cast<size_t>(kFold * kRate);
    for (size_t i = 0; i < fold; ++i) {
        const double w = static_cast<double>(i) / static_cast<double>(fold);
        b[i] = static_cast<float>(b[i] * w + b[loop + i] * (1 - w));
    }
    b.resize(loop);
    return b;
}

}  // namespace

std::vector<Effect> MakeEffects(double peak) {
    std::vector<Effect> out;
    uint64_t seed = 1;
    for (const auto& [name, make] : Makers()) {
        Effect e{name, {}};
        Rng rng(seed++);
        make(e.samples, rng);
        Finish(e.samples, peak);
        out.push_back(std::move(e));
    }
    for (const Varied& v : kVaried)
        for (size_t take = 0; take < std::size(kTakeShift); ++take) {
            Effect e{take == 0 ? std::string(v.name) : std::string(v.name) + "_" + std::to_string(take + 1),
                     {}};
            Rng rng(seed++);
            v.make(e.samples, rng, kTakeShift[take]);
            Finish(e.samples, peak);
            out.push_back(std::move(e));
        }
    Rng rng(seed++);
    out.push_back({"OfficeAmbience", Ambience(rng)});
    return out;
}

}  // namespace sfx
