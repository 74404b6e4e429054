#include "Recipes.h"

namespace soundgen {

namespace {

// Every recipe names its loudest sample on a common scale (1 = the loudest effect alone could
// go); the files get that times this level. Effects overlap freely in the mixer, which adds them
// and clips the sum, so the level leaves the headroom for the loudest overlap the game makes: a
// break, a pickup (at half volume), the row scroll and a click add up to below full scale
// however they line up.
constexpr double kMixLevel = 0.38;

void level(Track& t, double peak) {
    t.normalize(peak * kMixLevel);
}

// A short percussive strike shared by the clicks and ticks: a falling blip over a tiny
// burst of bright noise.
void strike(Track& t, double at, double pitch, double decay, double amp, uint64_t seed) {
    // Five time constants bring the decay down to e^-5, under 1% of the start, so the tone has
    // died out before it is cut. A decay of 0.012 gives 0.06 s, which the calling recipe's track
    // must have room for.
    t.add(Voice{.at = at,
                .length = decay * 5,
                .from = pitch,
                .to = pitch * 0.7,
                .amp = amp,
                .wave = Wave::Triangle,
                .env = {.attack = 0.0005, .decay = decay}});
    // The noise lasts 12 ms whatever the decay of the tone, so only the pitched part changes
    // length between callers.
    t.add(Hiss{.at = at,
               .length = 0.012,
               .amp = amp * 0.6,
               .env = {.attack = 0.0002, .decay = 0.003},
               .lowPassFrom = 9000,
               .lowPassTo = 6000,
               .highPassFrom = 2000,
               .highPassTo = 2000,
               .seed = seed});
}

// A struck bell: FM with a bright attack that mellows as it decays.
void bell(Track& t, double at, double pitch, double length, double amp, double decay = 0.15,
          double ratio = 3.5, double index = 2.0) {
    // The wave stays at the default sine, since the overtones come from the modulator at pitch *
    // ratio. The modulation depth follows the same envelope as the volume, so a shorter decay also
    // dulls the tone sooner. Whole-number ratios keep the overtones in tune with the pitch; ratios
    // such as 1.41 or 2.76 sound metallic.
    t.add(Voice{.at = at,
                .length = length,
                .from = pitch,
                .to = pitch,
                .amp = amp,
                .env = {.attack = 0.001, .decay = decay, .release = 0.02},
                .fmRatio = ratio,
                .fmIndex = index});
}

// A low body blow: a sine that drops in pitch, with a dull noise thud on top.
void thump(Track& t, double at, double from, double to, double length, double amp, uint64_t seed) {
    // With a decay of a third of the length, about 5% of the level (e^-3) is left at the end, and
    // the 30 ms release fades that out.
    t.add(Voice{.at = at,
                .length = length,
                .from = from,
                .to = to,
                .amp = amp,
                .env = {.attack = 0.002, .decay = length / 3, .release = 0.03}});
    // The thud is 80 ms long regardless of `length`, and its high-pass stays at the default 20 Hz
    // so the low end is kept.
    t.add(Hiss{.at = at,
               .length = 0.08,
               .amp = amp * 0.7,
               .env = {.attack = 0.001, .decay = 0.02},
               .lowPassFrom = 1200,
               .lowPassTo = 300,
               .seed = seed});
}

Track boxHit() {  // "fangkuai": a light, dry tick, heard many times a volley
    Track t(0.07);
    strike(t, 0.0, 1250, 0.012, 0.8, 11);
    level(t, 0.55);
    return t;
}

Track boxBreak() {  // "hezibaoza": a crunch of splinters over a thud
    Track t(0.4);
    t.add(Hiss{.length = 0.35,
               .amp = 1.0,
               .env = {.attack = 0.001, .decay = 0.07, .release = 0.05},
               .lowPassFrom = 6000,
               .lowPassTo = 500,
               .highPassFrom = 300,
               .highPassTo = 100,
               .seed = 21});
    thump(t, 0.0, 180, 55, 0.3, 0.8, 22);
    Rng rng(23);
    for (int i = 0; i < 7; ++i) {
        double at = rng.between(0.0, 0.18);
        t.add(Hiss{.at = at,
                   .length = 0.02,
                   .amp = rng.between(0.4, 0.8),
                   .env = {.attack = 0.0003, .decay = 0.004},
                   .lowPassFrom = 7000,
                   .lowPassTo = 7000,
                   .highPassFrom = 1500,
                   .highPassTo = 1500,
                   .seed = 24 + static_cast<uint64_t>(i)});
    }
    level(t, 0.85);
    return t;
}

Track pickup() {  // "huodeqiu": two quick rising notes
    Track t(0.35);
    bell(t, 0.0, note(88), 0.12, 0.6, 0.06, 2.0, 1.0);   // E6
    bell(t, 0.07, note(95), 0.28, 0.7, 0.09, 2.0, 1.0);  // B6
    level(t, 0.7);
    return t;
}

Track coin() {  // "jinbi": the classic two-step coin
    Track t(0.5);
    t.add(Voice{.length = 0.08,
                .from = note(83),
                .to = note(83),
                .amp = 0.5,
                .wave = Wave::Square,
                .env = {.attack = 0.001, .release = 0.004}});
    t.add(Voice{.at = 0.075,
                .length = 0.42,
                .from = note(88),
                .to = note(88),
                .amp = 0.5,
                .wave = Wave::Square,
                .env = {.attack = 0.001, .decay = 0.13, .release = 0.03}});
    level(t, 0.6);
    return t;
}

Track emit() {  // "faqiu": an airy whoosh that rises as the balls leave
    Track t(0.4);
    t.add(Hiss{.length = 0.4,
               .amp = 1.0,
               .env = {.attack = 0.12, .decay = 0.12, .release = 0.12},
               .lowPassFrom = 700,
               .lowPassTo = 5000,
               .highPassFrom = 250,
               .highPassTo = 1800,
               .seed = 51});
    t.add(Voice{.length = 0.3,
                .from = 220,
                .to = 520,
                .amp = 0.15,
                .env = {.attack = 0.08, .decay = 0.1, .release = 0.1}});
    level(t, 0.7);
    return t;
}

Track nextRow() {  // "shengji": a rising sweep as the board moves on
    Track t(0.55);
    t.add(Voice{.length = 0.5,
                .from = 330,
                .to = 990,
                .amp = 0.5,
                .wave = Wave::Triangle,
                .env = {.attack = 0.02, .release = 0.15},
                .vibratoHz = 9,
                .vibratoDepth = 0.01});
    t.add(
        Voice{.length = 0.5, .from = 495, .to = 1485, .amp = 0.2, .env = {.attack = 0.04, .release = 0.15}});
    level(t, 0.6);
    return t;
}

Track death() {  // "siwang": a heavy thud with a falling groan
    Track t(0.8);
    thump(t, 0.0, 130, 38, 0.7, 1.0, 71);
    t.add(Voice{.at = 0.05,
                .length = 0.7,
                .from = note(50),
                .to = note(38),
                .amp = 0.3,
                .wave = Wave::Saw,
                .env = {.attack = 0.01, .decay = 0.3, .release = 0.15}});
    level(t, 0.85);
    return t;
}

Track warning() {  // "warning": two urgent beeps
    Track t(0.36);
    for (double at : {0.0, 0.2}) {
        t.add(Voice{.at = at,
                    .length = 0.13,
                    .from = 880,
                    .to = 880,
                    .amp = 0.5,
                    .wave = Wave::Square,
                    .env = {.attack = 0.003, .release = 0.01}});
    }
    // Held square beeps are dense: at the peak of the others they would be some 5 dB louder.
    level(t, 0.33);
    return t;
}

Track hammer() {  // "daoju_chuizi": a thump with a metal clank
    Track t(0.5);
    thump(t, 0.0, 200, 50, 0.35, 1.0, 91);
    bell(t, 0.0, 620, 0.45, 0.4, 0.09, 1.41, 4.0);
    level(t, 0.85);
    return t;
}

Track rollback() {  // "daoju_houtui": a tape-rewind sweep down
    Track t(0.7);
    t.add(Voice{.length = 0.7,
                .from = 1600,
                .to = 260,
                .amp = 0.45,
                .wave = Wave::Saw,
                .env = {.attack = 0.02, .release = 0.12},
                .tremoloHz = 22,
                .tremoloDepth = 0.6});
    t.add(Hiss{.length = 0.7,
               .amp = 0.25,
               .env = {.attack = 0.02, .release = 0.12},
               .lowPassFrom = 4000,
               .lowPassTo = 800,
               .highPassFrom = 800,
               .highPassTo = 200,
               .seed = 101});
    level(t, 0.6);
    return t;
}

Track gift() {  // "gift": a scatter of sparkles
    Track t(0.9);
    Rng rng(111);
    for (int i = 0; i < 10; ++i) {
        double at = 0.06 * i + rng.between(0.0, 0.03);
        bell(t, at, rng.between(2200, 4200), 0.3, rng.between(0.25, 0.45), 0.06, 2.76, 1.5);
    }
    level(t, 0.6);
    return t;
}

Track giftOpen() {  // "giftOpen": a pop and a bright rising arpeggio
    Track t(1.0);
    t.add(Hiss{.length = 0.06,
               .amp = 0.8,
               .env = {.attack = 0.001, .decay = 0.015},
               .lowPassFrom = 5000,
               .lowPassTo = 1500,
               .highPassFrom = 200,
               .highPassTo = 200,
               .seed = 121});
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) bell(t, 0.05 + 0.08 * i, note(notes[i]), 0.9 - 0.08 * i, 0.45, 0.2, 2.0, 1.2);
    level(t, 0.7);
    return t;
}

Track giftClick() {  // "giftClick": a crisp bright click
    Track t(0.06);
    strike(t, 0.0, 2100, 0.008, 0.8, 131);
    level(t, 0.6);
    return t;
}

Track lotteryAppear() {  // "zhuanpan_chuxian": a shimmer up to a chord
    Track t(0.9);
    const int notes[] = {72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
    for (int i = 0; i < 5; ++i) bell(t, 0.05 * i, note(notes[i]), 0.85 - 0.05 * i, 0.35, 0.25, 2.0, 1.0);
    t.add(Hiss{.length = 0.6,
               .amp = 0.12,
               .env = {.attack = 0.15, .release = 0.3},
               .lowPassFrom = 12000,
               .lowPassTo = 12000,
               .highPassFrom = 5000,
               .highPassTo = 7000,
               .seed = 141});
    level(t, 0.65);
    return t;
}

Track lotterySpin() {  // "zhuanpan_chang": a steady whirr of the turning wheel
    Track t(1.6);
    t.add(Hiss{.length = 1.6,
               .amp = 0.8,
               .env = {.attack = 0.1, .release = 0.25},
               .lowPassFrom = 1800,
               .lowPassTo = 1800,
               .highPassFrom = 500,
               .highPassTo = 500,
               .tremoloHz = 14,
               .tremoloDepth = 0.7,
               .seed = 151});
    t.add(Voice{.length = 1.6,
                .from = 110,
                .to = 110,
                .amp = 0.2,
                .wave = Wave::Saw,
                .env = {.attack = 0.1, .release = 0.25},
                .tremoloHz = 14,
                .tremoloDepth = 0.3});
    level(t, 0.55);
    return t;
}

Track pointerTick() {  // "zhuanpan_zhizhen": a short woody tick
    Track t(0.06);
    strike(t, 0.0, 1700, 0.008, 0.8, 161);
    level(t, 0.55);
    return t;
}

Track lotteryStop() {  // "zhuanpan_jiangli": a little fanfare
    Track t(1.4);
    struct Step {
        double at, length;
        int midi;
    };
    const Step steps[] = {{0.0, 0.12, 67}, {0.13, 0.12, 72}, {0.26, 0.12, 76}, {0.39, 1.0, 79}};
    for (const Step& s : steps) {
        t.add(Voice{.at = s.at,
                    .length = s.length,
                    .from = note(s.midi),
                    .to = note(s.midi),
                    .amp = 0.35,
                    .wave = Wave::Saw,
                    .env = {.attack = 0.01, .decay = s.length > 0.5 ? 0.5 : 0.0, .release = 0.04},
                    .vibratoHz = 6,
                    .vibratoDepth = s.length > 0.5 ? 0.006 : 0.0});
    }
    for (int midi : {72, 76}) {  // the last note becomes a chord
        t.add(Voice{.at = 0.39,
                    .length = 1.0,
                    .from = note(midi),
                    .to = note(midi),
                    .amp = 0.25,
                    .wave = Wave::Triangle,
                    .env = {.attack = 0.01, .decay = 0.5, .release = 0.1}});
    }
    level(t, 0.7);
    return t;
}

Track getGold() {  // "getgold": a handful of coins
    Track t(0.8);
    Rng rng(181);
    for (int i = 0; i < 7; ++i) {
        double at = 0.08 * i + rng.between(0.0, 0.03);
        double pitch = rng.between(1900, 2700);
        bell(t, at, pitch, 0.25, 0.4, 0.05, 1.5, 2.5);
        bell(t, at + 0.04, pitch * 1.33, 0.2, 0.3, 0.05, 1.5, 2.0);
    }
    level(t, 0.65);
    return t;
}

Track buySuccess() {  // "buySuccess": a register "ka-ching"
    Track t(0.7);
    t.add(Hiss{.length = 0.05,
               .amp = 0.7,
               .env = {.attack = 0.001, .decay = 0.012},
               .lowPassFrom = 8000,
               .lowPassTo = 4000,
               .highPassFrom = 1500,
               .highPassTo = 1500,
               .seed = 191});
    for (int midi : {88, 92, 95}) bell(t, 0.06, note(midi), 0.62, 0.35, 0.2, 3.0, 1.8);  // E6 G#6 B6
    level(t, 0.7);
    return t;
}

Track applause() {  // "applause": a crowd of claps
    Track t(2.0);
    // The crowd swells in and dies away.
    auto swell = [](double at) { return at < 0.25 ? at / 0.25 : (at > 1.3 ? (2.0 - at) / 0.7 : 1.0); };
    Rng rng(201);
    for (int i = 0; i < 320; ++i) {
        double at = rng.between(0.0, 1.95);
        t.add(Hiss{.at = at,
                   .length = 0.05,
                   .amp = rng.between(0.3, 1.0) * swell(at),
                   .env = {.attack = 0.0005, .decay = 0.012},
                   .lowPassFrom = rng.between(2200, 3500),
                   .lowPassTo = 2000,
                   .highPassFrom = rng.between(600, 1000),
                   .highPassTo = 600,
                   .seed = 202 + static_cast<uint64_t>(i)});
    }
    // The far side of the room: a soft bed under the near claps.
    t.add(Hiss{.length = 2.0,
               .amp = 0.35,
               .env = {.attack = 0.25, .decay = 1.2, .release = 0.6},
               .lowPassFrom = 3000,
               .lowPassTo = 2500,
               .highPassFrom = 700,
               .highPassTo = 700,
               .tremoloHz = 9,
               .tremoloDepth = 0.4,
               .seed = 199});
    level(t, 0.75);
    return t;
}

Track buttonClick() {  // "anniuyin": a soft pop
    Track t(0.08);
    t.add(Voice{.length = 0.08, .from = 700, .to = 320, .amp = 0.8, .env = {.attack = 0.001, .decay = 0.02}});
    t.add(Hiss{.length = 0.01,
               .amp = 0.3,
               .env = {.attack = 0.0003, .decay = 0.002},
               .lowPassFrom = 6000,
               .lowPassTo = 6000,
               .highPassFrom = 1000,
               .highPassTo = 1000,
               .seed = 211});
    level(t, 0.6);
    return t;
}

Track loginTips() {  // "loginTips": a friendly ding-dong
    Track t(0.7);
    bell(t, 0.0, note(79), 0.35, 0.5, 0.15, 2.0, 1.5);  // G5
    bell(t, 0.16, note(84), 0.54, 0.5, 0.2, 2.0, 1.5);  // C6
    level(t, 0.65);
    return t;
}

Track cardCount() {  // "cardlotterycount": a light counting tick
    Track t(0.07);
    strike(t, 0.0, 1500, 0.012, 0.8, 231);
    level(t, 0.5);
    return t;
}

Track cardStop() {  // "cardlotterystop": a thunk that settles on a bell
    Track t(0.55);
    thump(t, 0.0, 240, 90, 0.2, 0.7, 241);
    bell(t, 0.02, note(84), 0.5, 0.4, 0.15, 2.0, 1.2);
    bell(t, 0.02, note(88), 0.5, 0.3, 0.15, 2.0, 1.2);
    level(t, 0.7);
    return t;
}

Track scaleUp() {  // "yin-6": a quick rising blip
    Track t(0.25);
    t.add(Voice{.length = 0.25,
                .from = 500,
                .to = 1500,
                .amp = 0.6,
                .env = {.attack = 0.005, .decay = 0.1, .release = 0.04}});
    t.add(Voice{.length = 0.25,
                .from = 1000,
                .to = 3000,
                .amp = 0.15,
                .env = {.attack = 0.005, .decay = 0.06, .release = 0.04}});
    level(t, 0.6);
    return t;
}

}  // namespace

const std::vector<Recipe>& recipes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The table holds function pointers, and no sound is computed until `make` is called.
    // Names become file names, so they must be unique or a later effect would overwrite an earlier
    // one.
    static const std::vector<Recipe> all = {
        {"fangkuai", boxHit},
        {"hezibaoza", boxBreak},
        {"huodeqiu", pickup},
        {"jinbi", coin},
        {"faqiu", emit},
        {"shengji", nextRow},
        {"siwang", death},
        {"warning", warning},
        {"daoju_chuizi", hammer},
        {"daoju_houtui", rollback},
        {"gift", gift},
        {"giftOpen", giftOpen},
        {"giftClick", giftClick},
        {"zhuanpan_chuxian", lotteryAppear},
        {"zhuanpan_chang", lotterySpin},
        {"zhuanpan_zhizhen", pointerTick},
        {"zhuanpan_jiangli", lotteryStop},
        {"getgold", getGold},
        {"buySuccess", buySuccess},
        {"applause", applause},
        {"anniuyin", buttonClick},
        {"loginTips", loginTips},
        {"cardlotterycount", cardCount},
        {"cardlotterystop", cardStop},
        {"yin-6", scaleUp},
    };
    return all;
}

}  // namespace soundgen
