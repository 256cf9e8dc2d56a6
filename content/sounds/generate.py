#!/usr/bin/env python3
"""Writes the game's sounds (resources/Sounds/*.ogg): every effect and music loop is synthesised
here from oscillators, noise and envelopes, deterministically (fixed seeds), then compressed with
oggenc (Debian's vorbis-tools).

Run it from anywhere: python3 content/sounds/generate.py [--wav FOLDER]
--wav also keeps the uncompressed WAV files in FOLDER, to listen to or to check with sox.

Everything is mono at 22050 Hz: the game mixes and pans its sounds itself, and a phone speaker
gains nothing from more. Effects peak at about -3 dBFS; music sits lower (the game adds its own
gain per bus). Music loops are rendered into a ring, so a note that rings past the loop's end is
heard at its start: the loop joins without a click.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)
OUT = os.path.join(CONTENT, "resources", "Sounds")
RATE = 22050
TAU = 2 * math.pi

# ---------------------------------------------------------------- building blocks


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def note_hz(name):
    """'A4' -> 440 Hz; sharps as 'C#4'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def env_exp(t, attack, decay):
    """A quick linear attack, then an exponential decay with time constant `decay`."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def mix_into(buf, sound, start, gain=1.0, wrap=False):
    n = len(buf)
    for i, v in enumerate(sound):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


class OnePole:
    """A one-pole low-pass filter; `highpass` gives the difference from the input instead."""

    def __init__(self, cutoff, highpass=False):
        self.a = math.exp(-TAU * cutoff / RATE)
        self.z = 0.0
        self.highpass = highpass

    def __call__(self, x):
        self.z = (1 - self.a) * x + self.a * self.z
        return x - self.z if self.highpass else self.z


class StateVariable:
    """A state-variable filter whose cutoff may change per sample; returns the band-pass output
    (or the low-pass with lowpass=True)."""

    def __init__(self, q=0.7, lowpass=False):
        self.low = self.band = 0.0
        self.damp = 1.0 / q
        self.lowpass = lowpass

    def __call__(self, x, cutoff):
        f = 2 * math.sin(math.pi * min(cutoff, RATE / 6) / RATE)
        self.low += f * self.band
        high = x - self.low - self.damp * self.band
        self.band += f * high
        return self.low if self.lowpass else self.band


def noise(rng):
    return rng.uniform(-1.0, 1.0)


def normalise(sound, peak_db):
    peak = max(1e-9, max(abs(v) for v in sound))
    g = 10 ** (peak_db / 20) / peak
    return [v * g for v in sound]


def fade_out(sound, seconds):
    n = min(len(sound), int(seconds * RATE))
    for i in range(n):
        sound[len(sound) - n + i] *= 1 - (i + 1) / n
    return sound


def soft_clip(x):
    return math.tanh(x)


# ---------------------------------------------------------------- effects


def footstep():
    # A soft shoe on a hard floor: a low thump under a short, dull scuff.
    rng = random.Random(11)
    n = int(0.09 * RATE)
    lp = OnePole(1800)
    hp = OnePole(150, highpass=True)
    out = []
    for i in range(n):
        t = i / RATE
        thump = math.sin(TAU * (95 - 300 * t) * t) * env_exp(t, 0.002, 0.018)
        scuff = hp(lp(noise(rng))) * env_exp(t, 0.001, 0.012)
        out.append(0.8 * thump + 0.6 * scuff)
    return normalise(out, -6)


def kick():
    # The leg meeting a body: a punchy drop in pitch with a crack on top.
    rng = random.Random(12)
    n = int(0.32 * RATE)
    crack_filter = StateVariable(q=1.2)
    body_lp = OnePole(900)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 60 + 180 * math.exp(-t / 0.03)
        phase += TAU * f / RATE
        body = math.sin(phase) * env_exp(t, 0.001, 0.09)
        crack = crack_filter(noise(rng), 2500) * env_exp(t, 0.0005, 0.02)
        thump = body_lp(noise(rng)) * env_exp(t, 0.001, 0.05)
        out.append(soft_clip(1.6 * body + 1.2 * crack + 1.5 * thump))
    return normalise(out, -3)


def thud():
    # A limp body landing: dull and low, no crack. The game scales it by the impact speed.
    rng = random.Random(13)
    n = int(0.3 * RATE)
    lp = OnePole(420)
    lp2 = OnePole(420)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (55 + 60 * math.exp(-t / 0.04)) / RATE
        out.append(0.9 * math.sin(phase) * env_exp(t, 0.003, 0.07) + 1.4 * lp2(lp(noise(rng))) * env_exp(t, 0.002, 0.06))
    return normalise(out, -4)


def coin():
    # Two bright bell tones a fourth apart (B5 then E6), each with an inharmonic shimmer.
    n = int(0.42 * RATE)
    out = [0.0] * n
    for start, hz in ((0.0, note_hz("B5")), (0.07, note_hz("E6"))):
        s0 = int(start * RATE)
        for i in range(n - s0):
            t = i / RATE
            e = env_exp(t, 0.002, 0.11)
            v = math.sin(TAU * hz * t) + 0.25 * math.sin(TAU * hz * 2.76 * t) * math.exp(-t / 0.04)
            out[s0 + i] += 0.5 * v * e
    return normalise(out, -4)


def tap():
    # A dry, short click for the buttons.
    rng = random.Random(14)
    n = int(0.05 * RATE)
    bp = StateVariable(q=2.0)
    out = []
    for i in range(n):
        t = i / RATE
        tone = math.sin(TAU * 1350 * t) * env_exp(t, 0.0005, 0.008)
        click = bp(noise(rng), 3200) * env_exp(t, 0.0003, 0.004)
        out.append(0.7 * tone + 0.8 * click)
    return normalise(out, -8)


def whoosh():
    # Time slowing down: wind sweeping from high to low, with a sub tone sliding down under it.
    rng = random.Random(15)
    length = 0.9
    n = int(length * RATE)
    bp = StateVariable(q=1.6)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        p = t / length
        cutoff = 3200 * (1 - p) ** 2 + 180
        swell = math.sin(math.pi * min(1.0, p * 1.25))
        env = (min(1.0, t / 0.12)) * (1 - p) ** 1.3
        phase += TAU * (220 * (1 - p) + 45) / RATE
        out.append(1.3 * bp(noise(rng), cutoff) * env + 0.35 * math.sin(phase) * env * (0.5 + 0.5 * swell))
    return normalise(out, -5)


def land():
    # A wooden object hitting the ground: a knock with two body resonances.
    rng = random.Random(16)
    n = int(0.28 * RATE)
    lp = OnePole(1400)
    out = []
    for i in range(n):
        t = i / RATE
        knock = lp(noise(rng)) * env_exp(t, 0.001, 0.015)
        wood = (math.sin(TAU * 180 * t) * 0.7 + math.sin(TAU * 410 * t) * 0.35) * env_exp(t, 0.001, 0.05)
        out.append(1.5 * knock + wood)
    return normalise(out, -4)


def saw_loop():
    # The saw's whirr: a buzzing blade (harmonics of 110 Hz) with a fast flutter from the teeth.
    # A whole number of cycles of every component fits in the loop, so it repeats seamlessly.
    length = 1.0
    n = int(length * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        flutter = 0.75 + 0.25 * math.sin(TAU * 24 * t)
        v = 0.0
        for h in range(1, 24):
            v += math.sin(TAU * 110 * h * t + h * 0.7) / h ** 1.1
        v += 0.4 * math.sin(TAU * 1870 * t) * (0.5 + 0.5 * math.sin(TAU * 6 * t))
        out.append(soft_clip(0.7 * v * flutter))
    return normalise(out, -6)


def hit():
    # The player getting knocked over: a heavy, crunchy impact.
    rng = random.Random(17)
    n = int(0.45 * RATE)
    lp = OnePole(2500)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (45 + 140 * math.exp(-t / 0.05)) / RATE
        body = math.sin(phase) * env_exp(t, 0.001, 0.14)
        crunch = lp(noise(rng)) * env_exp(t, 0.001, 0.06) * (1 + 0.6 * math.sin(TAU * 33 * t))
        out.append(soft_clip(1.8 * body + 1.3 * crunch))
    return normalise(out, -3)


def pluck(hz, seconds, brightness=1.0, decay=0.25):
    """A two-operator FM pluck: bright at the start, mellowing as it decays."""
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        index = brightness * 2.2 * math.exp(-t / (decay * 0.5))
        v = math.sin(TAU * hz * t + index * math.sin(TAU * hz * 2 * t))
        out.append(v * env_exp(t, 0.004, decay))
    return out


def fanfare():
    # The win: a bright rising arpeggio into a held major chord.
    notes = [("C5", 0.0), ("E5", 0.12), ("G5", 0.24), ("C6", 0.36)]
    out = silence(2.2)
    for name, start in notes:
        mix_into(out, pluck(note_hz(name), 0.5, 1.2, 0.18), int(start * RATE), 0.5)
    for name in ("C5", "E5", "G5", "C6"):
        chord = pluck(note_hz(name), 1.7, 0.8, 0.6)
        mix_into(out, chord, int(0.5 * RATE), 0.3)
        mix_into(out, pluck(note_hz(name) * 1.003, 1.7, 0.5, 0.6), int(0.5 * RATE), 0.15)
    return normalise(fade_out(reverb(out, 0.25), 0.4), -3)


def lose():
    # The lose sting: three falling notes and a sagging last one.
    out = silence(1.7)
    for k, (name, start) in enumerate((("G4", 0.0), ("F#4", 0.22), ("F4", 0.44))):
        mix_into(out, pluck(note_hz(name), 0.35, 0.7, 0.16), int(start * RATE), 0.5)
    # The last note bends down a whole tone while it fades.
    n = int(1.0 * RATE)
    phase = 0.0
    s0 = int(0.66 * RATE)
    for i in range(n):
        t = i / RATE
        hz = note_hz("E4") * 2 ** (-2 * min(1.0, t / 0.9) / 12)
        phase += TAU * hz / RATE
        v = math.sin(phase + 1.2 * math.exp(-t / 0.2) * math.sin(2 * phase))
        out[s0 + i] += 0.55 * v * env_exp(t, 0.01, 0.35) * (1 + 0.15 * math.sin(TAU * 5.5 * t))
    return normalise(fade_out(reverb(out, 0.2), 0.2), -3)


# ---------------------------------------------------------------- music


def reverb(sound, amount, wrap=False):
    """A small Schroeder reverb (four combs, two all-passes). With wrap the tail is folded back to
    the start, for loops."""
    tail = int(1.2 * RATE)
    n = len(sound)
    src = sound + [0.0] * tail
    wet = [0.0] * len(src)
    for delay_ms, fb in ((29.7, 0.78), (37.1, 0.76), (41.1, 0.74), (43.7, 0.72)):
        d = int(delay_ms * RATE / 1000)
        buf = [0.0] * len(src)
        for i in range(len(src)):
            y = src[i] + (fb * buf[i - d] if i >= d else 0.0)
            buf[i] = y
            wet[i] += y * 0.25
    for delay_ms, g in ((5.0, 0.7), (1.7, 0.7)):
        d = int(delay_ms * RATE / 1000)
        out = [0.0] * len(wet)
        for i in range(len(wet)):
            x = wet[i]
            delayed = out[i - d] if i >= d else 0.0
            xd = wet[i - d] if i >= d else 0.0
            out[i] = -g * x + xd + g * delayed
        wet = out
    if wrap:
        result = list(sound)
        for i, v in enumerate(wet):
            result[i % n] += amount * v
        return result
    return [s + amount * w for s, w in zip(src, wet)][: n + tail // 2]


def drum_kick():
    n = int(0.25 * RATE)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        phase += TAU * (48 + 110 * math.exp(-t / 0.035)) / RATE
        out.append(math.sin(phase) * env_exp(t, 0.001, 0.08))
    return out


def hat(rng, decay=0.02):
    n = int(0.08 * RATE)
    hp = OnePole(6000, highpass=True)
    return [hp(noise(rng)) * env_exp(i / RATE, 0.0005, decay) for i in range(n)]


def snare(rng):
    n = int(0.2 * RATE)
    bp = StateVariable(q=0.9)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(0.8 * bp(noise(rng), 2200) * env_exp(t, 0.001, 0.05) + 0.4 * math.sin(TAU * 190 * t) * env_exp(t, 0.001, 0.03))
    return out


def bass_note(hz, seconds):
    n = int(seconds * RATE)
    out = []
    lp = OnePole(700)
    for i in range(n):
        t = i / RATE
        v = math.sin(TAU * hz * t) + 0.35 * math.sin(TAU * 2 * hz * t) + 0.15 * math.sin(TAU * 3 * hz * t)
        release = min(1.0, (seconds - t) / 0.02)
        out.append(lp(v) * env_exp(t, 0.005, 0.4) * release)
    return out


def pad_chord(hzs, seconds):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        e = min(1.0, t / 0.3) * min(1.0, (seconds - t) / 0.3)
        v = 0.0
        for k, hz in enumerate(hzs):
            v += math.sin(TAU * hz * t + k) + 0.3 * math.sin(TAU * hz * 1.004 * 2 * t)
        out.append(v * e / len(hzs))
    return out


CHORDS = {
    "C": ("C4", "E4", "G4"), "Am": ("A3", "C4", "E4"), "F": ("F3", "A3", "C4"), "G": ("G3", "B3", "D4"),
    "Dm": ("D4", "F4", "A4"), "Em": ("E3", "G3", "B3"),
}


def menu_music():
    # Relaxed, 100 beats a minute: soft pads and a plucked arpeggio over C, Am, F, G (8 bars).
    bpm = 100
    beat = 60 / bpm
    progression = ["C", "Am", "F", "G", "C", "Am", "F", "G"]
    length = len(progression) * 4 * beat
    out = [0.0] * int(round(length * RATE))
    for bar, chord in enumerate(progression):
        t0 = bar * 4 * beat
        hzs = [note_hz(n) for n in CHORDS[chord]]
        mix_into(out, pad_chord(hzs, 4 * beat), int(t0 * RATE), 0.22, wrap=True)
        mix_into(out, bass_note(hzs[0] / 2, 4 * beat * 0.95), int(t0 * RATE), 0.28, wrap=True)
        arp = [hzs[0] * 2, hzs[1] * 2, hzs[2] * 2, hzs[1] * 2]
        for step in range(8):
            hz = arp[step % 4]
            mix_into(out, pluck(hz, 0.6, 0.6, 0.22), int((t0 + step * beat / 2) * RATE), 0.16, wrap=True)
    out = reverb(out, 0.3, wrap=True)
    return normalise(out, -6)


def play_music(rng):
    # Upbeat, 128 beats a minute: drums, a driving bass and a lead hook over Am, F, C, G (8 bars).
    bpm = 128
    beat = 60 / bpm
    progression = ["Am", "F", "C", "G", "Am", "F", "C", "G"]
    length = len(progression) * 4 * beat
    out = [0.0] * int(round(length * RATE))
    k = drum_kick()
    hook = ["E5", "D5", "C5", "D5", "E5", "G5", "E5", "D5"]
    for bar, chord in enumerate(progression):
        t0 = bar * 4 * beat
        hzs = [note_hz(n) for n in CHORDS[chord]]
        for b in range(4):
            tb = t0 + b * beat
            mix_into(out, k, int(tb * RATE), 0.55, wrap=True)
            if b % 2 == 1:
                mix_into(out, snare(rng), int(tb * RATE), 0.3, wrap=True)
            for half in (0, 1):
                mix_into(out, hat(rng, 0.015 if half == 0 else 0.03), int((tb + half * beat / 2 + beat / 4) * RATE), 0.12, wrap=True)
            for half in (0, 1):
                mix_into(out, bass_note(hzs[0] / 2, beat / 2 * 0.9), int((tb + half * beat / 2) * RATE), 0.3, wrap=True)
        # The hook plays in the second half of the loop, so the first half breathes.
        if bar >= 4:
            for step in range(8):
                if step in (3, 7):
                    continue
                hz = note_hz(hook[(step + bar) % 8])
                mix_into(out, pluck(hz, 0.4, 1.0, 0.15), int((t0 + step * beat / 2) * RATE), 0.14, wrap=True)
        else:
            for step in range(4):
                mix_into(out, pluck(hzs[step % 3] * 2, 0.4, 0.5, 0.12), int((t0 + step * beat + beat / 2) * RATE), 0.1, wrap=True)
    out = reverb(out, 0.12, wrap=True)
    return normalise(out, -5)


def dance_music(rng):
    # The victory dance: a bouncy four-bar loop at 120 beats a minute, claps on two and four.
    bpm = 120
    beat = 60 / bpm
    progression = ["C", "F", "G", "C"]
    length = len(progression) * 4 * beat
    out = [0.0] * int(round(length * RATE))
    k = drum_kick()
    for bar, chord in enumerate(progression):
        t0 = bar * 4 * beat
        hzs = [note_hz(n) for n in CHORDS[chord]]
        for b in range(4):
            tb = t0 + b * beat
            mix_into(out, k, int(tb * RATE), 0.5, wrap=True)
            if b % 2 == 1:
                mix_into(out, snare(rng), int(tb * RATE), 0.35, wrap=True)
            mix_into(out, hat(rng), int((tb + beat / 2) * RATE), 0.15, wrap=True)
            # Octave-jumping disco bass.
            mix_into(out, bass_note(hzs[0] / 2, beat / 2 * 0.8), int(tb * RATE), 0.3, wrap=True)
            mix_into(out, bass_note(hzs[0], beat / 2 * 0.8), int((tb + beat / 2) * RATE), 0.22, wrap=True)
            # Off-beat chord stabs.
            for hz in hzs:
                mix_into(out, pluck(hz * 2, 0.25, 0.8, 0.08), int((tb + beat / 2) * RATE), 0.08, wrap=True)
    out = reverb(out, 0.1, wrap=True)
    return normalise(out, -5)


# ---------------------------------------------------------------- writing


def write_wav(path, sound):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for v in sound:
            frames += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
        w.writeframes(bytes(frames))


# name, maker, Vorbis quality (-1 .. 10): effects a little higher, long music loops lower.
SOUNDS = [
    ("Footstep", footstep, 2),
    ("Kick", kick, 2),
    ("Thud", thud, 2),
    ("Coin", coin, 3),
    ("Tap", tap, 2),
    ("Whoosh", whoosh, 2),
    ("Land", land, 2),
    ("Saw", saw_loop, 2),
    ("Hit", hit, 2),
    ("Fanfare", fanfare, 2),
    ("Lose", lose, 2),
    ("MenuMusic", menu_music, 0),
    ("PlayMusic", lambda: play_music(random.Random(21)), 0),
    ("DanceMusic", lambda: dance_music(random.Random(22)), 0),
]


def main():
    keep = None
    if len(sys.argv) == 3 and sys.argv[1] == "--wav":
        keep = sys.argv[2]
        os.makedirs(keep, exist_ok=True)
    elif len(sys.argv) != 1:
        sys.exit("usage: generate.py [--wav FOLDER]")
    if not shutil.which("oggenc"):
        sys.exit("generate.py needs oggenc (Debian: apt-get install vorbis-tools)")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for name, make, quality in SOUNDS:
            wav = os.path.join(keep or scratch, name + ".wav")
            write_wav(wav, make())
            ogg = os.path.join(OUT, name + ".ogg")
            # A fixed stream serial keeps the output the same from run to run.
            subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", "1", "-o", ogg, wav], check=True)
            print(f"{name}: {os.path.getsize(ogg)} bytes")


if __name__ == "__main__":
    main()
