#!/usr/bin/env python3
"""Makes the game's sounds: pedestrian shouts, the truck's motor loop, the UI click,
the fuel pour, the warning beeps and the hitch clunk. Everything is synthesised here,
so the WAV files next to this script can be rebuilt at any time:

    python3 assets/sounds/generate_sounds.py

Voices are a glottal pulse train through a cascade of three formant resonators whose
frequencies glide between vowel targets, with noise for h, ch and t. Output: 16-bit mono WAV,
22050 Hz. The random generator is seeded, so the files come out the same each run.
"""

import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
rng = random.Random(6676)

# Vowel targets (F1, F2, F3) in Hz for an adult male voice.
VOWELS = {
    "a": (730, 1090, 2440),
    "e": (530, 1840, 2480),
    "i": (300, 2250, 3000),
    "o": (570, 840, 2410),
    "u": (320, 870, 2240),
    "w": (300, 620, 2200),
    "uh": (640, 1190, 2390),
}


def write_wav(path, samples, peak=0.8, fade_ends=True):
    top = max(1e-9, max(abs(s) for s in samples))
    gain = peak / top
    fade = int(0.005 * RATE) if fade_ends else 0
    n = len(samples)
    frames = bytearray()
    for i, s in enumerate(samples):
        env = 1.0
        if fade and i < fade:
            env = i / fade
        elif fade and i >= n - fade:
            env = (n - 1 - i) / fade
        v = int(round(max(-1.0, min(1.0, s * gain * env)) * 32767))
        frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


class Resonator:
    """Two-pole resonator with unity gain at DC (Klatt)."""

    def __init__(self):
        self.y1 = 0.0
        self.y2 = 0.0

    def step(self, x, freq, bw):
        t = 1.0 / RATE
        c = -math.exp(-2 * math.pi * bw * t)
        b = 2 * math.exp(-math.pi * bw * t) * math.cos(2 * math.pi * freq * t)
        a = 1 - b - c
        y = a * x + b * self.y1 + c * self.y2
        self.y2, self.y1 = self.y1, y
        return y


def lerp_track(keys, t):
    """keys: list of (time, dict). Linear interpolation of every field."""
    if t <= keys[0][0]:
        return keys[0][1]
    for (t0, a), (t1, b) in zip(keys, keys[1:]):
        if t <= t1:
            u = (t - t0) / max(1e-9, t1 - t0)
            return {k: a[k] + (b[k] - a[k]) * u for k in a}
    return keys[-1][1]


def key(t, vowel, voice=1.0, noise=0.0, f0=1.0, scale=1.0):
    f1, f2, f3 = VOWELS[vowel]
    return (t, {"f1": f1 * scale, "f2": f2 * scale, "f3": f3 * scale,
                "voice": voice, "noise": noise, "f0": f0})


def speak(keys, base_f0, scale):
    """Renders a key track. `scale` shifts formants (1 male, ~1.17 female)."""
    keys = [(t, dict(d, f1=d["f1"] * scale, f2=d["f2"] * scale, f3=d["f3"] * scale)) for t, d in keys]
    length = keys[-1][0]
    n = int(length * RATE)
    res = [Resonator(), Resonator(), Resonator()]
    phase = 0.0
    out = []
    lp = 0.0
    for i in range(n):
        t = i / RATE
        p = lerp_track(keys, t)
        f0 = base_f0 * p["f0"] * (1 + 0.01 * math.sin(2 * math.pi * 5.5 * t))  # slight vibrato
        phase += f0 / RATE
        if phase >= 1.0:
            phase -= 1.0
        # Glottal pulse: a rounded open phase then a sharp closure.
        g = math.sin(math.pi * phase / 0.6) ** 2 if phase < 0.6 else 0.0
        src = g * p["voice"] + (rng.random() * 2 - 1) * (p["noise"] + 0.02 * p["voice"])
        # Cascade, as in a vocal tract: the formants' relative levels come out right.
        y = res[0].step(src, p["f1"], 90)
        y = res[1].step(y, p["f2"], 120)
        y = res[2].step(y, p["f3"], 180)
        # Lip radiation: a first difference, +6 dB per octave.
        out.append(y - lp)
        lp = y
    return out


def shout_hey(f0, scale):
    return speak([key(0.00, "e", 0.0, 0.35, 1.0), key(0.08, "e", 0.0, 0.30, 1.0),
                  key(0.11, "e", 1.0, 0.0, 1.15), key(0.30, "e", 1.0, 0.0, 1.25),
                  key(0.45, "i", 0.9, 0.0, 1.05), key(0.55, "i", 0.0, 0.0, 0.9)], f0, scale)


def shout_ow(f0, scale):
    return speak([key(0.00, "a", 0.0, 0.0, 1.3), key(0.03, "a", 1.0, 0.0, 1.45),
                  key(0.20, "a", 1.0, 0.0, 1.35), key(0.45, "u", 0.9, 0.0, 1.0),
                  key(0.58, "u", 0.0, 0.0, 0.8)], f0, scale)


def shout_watch_out(f0, scale):
    return speak([key(0.00, "w", 0.0, 0.0, 1.0), key(0.03, "w", 0.8, 0.0, 1.05),
                  key(0.09, "a", 1.0, 0.0, 1.2), key(0.20, "a", 1.0, 0.0, 1.15),
                  key(0.23, "i", 0.0, 0.0, 1.1),                       # closure for "t"
                  key(0.25, "i", 0.0, 0.9, 1.1), key(0.33, "i", 0.0, 0.6, 1.1),  # "ch"
                  key(0.35, "a", 1.0, 0.0, 1.35), key(0.48, "a", 1.0, 0.0, 1.3),
                  key(0.62, "u", 0.9, 0.0, 0.95), key(0.66, "u", 0.0, 0.0, 0.9),
                  key(0.70, "u", 0.0, 0.0, 0.9), key(0.71, "i", 0.0, 0.7, 0.9),  # "t" burst
                  key(0.75, "i", 0.0, 0.0, 0.9)], f0, scale)


def shout_whoa(f0, scale):
    return speak([key(0.00, "w", 0.0, 0.25, 1.0), key(0.05, "w", 0.9, 0.1, 1.1),
                  key(0.16, "o", 1.0, 0.0, 1.3), key(0.45, "o", 1.0, 0.0, 1.0),
                  key(0.62, "uh", 0.7, 0.0, 0.8), key(0.70, "uh", 0.0, 0.0, 0.75)], f0, scale)


def motor_loop():
    """One second that loops without a seam: every partial is a whole number of Hz and
    the rumble noise is filtered around the loop."""
    n = RATE
    firing = 30.0  # Hz: four-stroke six-cylinder at ~600 rpm idle
    raw = [rng.random() * 2 - 1 for _ in range(n)]
    noise = [0.0] * n
    lp = 0.0
    for _ in range(2):  # the kept pass starts from the loop's end: continuous at the seam
        for i in range(n):
            lp += 0.02 * (raw[i] - lp)
            noise[i] = lp
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for k, amp in ((1, 1.0), (2, 0.55), (3, 0.35), (4, 0.25), (6, 0.12), (8, 0.06)):
            s += amp * math.sin(2 * math.pi * firing * k * t + k * 0.7)
        s += 0.25 * math.sin(2 * math.pi * 15 * t)  # half-order wobble
        pulse = 0.6 + 0.4 * math.sin(2 * math.pi * firing * t) ** 8
        out.append(s * pulse + 1.5 * noise[i])
    return out


def click():
    n = int(0.03 * RATE)
    return [math.exp(-i / (0.004 * RATE)) * (math.sin(2 * math.pi * 1800 * i / RATE) +
            0.3 * (rng.random() * 2 - 1)) for i in range(n)]


def fuel_pour():
    n = int(1.2 * RATE)
    out = []
    res = Resonator()
    bubble_t, bubble_f, bubble_left = 0.0, 0.0, 0
    for i in range(n):
        t = i / RATE
        centre = 500 + 900 * (t / 1.2)  # the pitch rises as the tank fills
        s = res.step(rng.random() * 2 - 1, centre, 300) * 0.8
        if bubble_left <= 0 and rng.random() < 0.002:
            bubble_f, bubble_left, bubble_t = 400 + rng.random() * 600, int(0.03 * RATE), 0.0
        if bubble_left > 0:
            bubble_t += 1 / RATE
            s += 0.5 * math.sin(2 * math.pi * bubble_f * (1 + 8 * bubble_t) * bubble_t) * (bubble_left / (0.03 * RATE))
            bubble_left -= 1
        out.append(s)
    return out


def warning():
    out = []
    for beep in range(2):
        out += [math.sin(2 * math.pi * 880 * i / RATE) * (1 if i % 2205 else 1) for i in range(int(0.15 * RATE))]
        out += [0.0] * int(0.08 * RATE)
    return out


def hitch_clunk():
    n = int(0.35 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t / 0.06)
        s = (0.6 * math.sin(2 * math.pi * 180 * t) + 0.4 * math.sin(2 * math.pi * 1230 * t) * math.exp(-t / 0.02) +
             0.3 * math.sin(2 * math.pi * 2710 * t) * math.exp(-t / 0.01) + 0.2 * (rng.random() * 2 - 1) * math.exp(-t / 0.005))
        out.append(s * env)
    return out


def main():
    voices = os.path.join(HERE, "voices")
    os.makedirs(voices, exist_ok=True)
    shouts = {"hey": shout_hey, "ow": shout_ow, "watch_out": shout_watch_out, "whoa": shout_whoa}
    for who, f0, scale in (("male", 118.0, 1.0), ("female", 215.0, 1.17)):
        for word, fn in shouts.items():
            write_wav(os.path.join(voices, f"{who}_{word}.wav"), fn(f0, scale))
    write_wav(os.path.join(HERE, "engine_loop.wav"), motor_loop(), peak=0.7, fade_ends=False)
    write_wav(os.path.join(HERE, "ui_click.wav"), click(), peak=0.6)
    write_wav(os.path.join(HERE, "fuel_refill.wav"), fuel_pour(), peak=0.6)
    write_wav(os.path.join(HERE, "warning.wav"), warning(), peak=0.5)
    write_wav(os.path.join(HERE, "hitch.wav"), hitch_clunk(), peak=0.8)


if __name__ == "__main__":
    main()
