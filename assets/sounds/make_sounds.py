#!/usr/bin/python3
"""Generates the two short sounds of the timing screen as WAV files.

    make_sounds.py OUTPUT_FOLDER

effGetReady (res/sounds/getready.wav): one soft beep, played about 3, 2 and 1
seconds before inspection ends. effStart (res/sounds/start.wav): two quick
rising notes, clearly different from the beep, played when the clock starts.
Change the notes or lengths in SOUNDS below and rebuild.
"""

import math
import os
import struct
import sys
import wave

RATE = 44100
PEAK = 0.45          # of full scale: loud enough, never clipping
ATTACK = 0.004       # seconds: avoids a click at the start
RELEASE = 0.012      # seconds: avoids a click at the end

# Each sound is a list of notes: (frequency in Hz, length in seconds, decay rate).
SOUNDS = {
    "res/sounds/getready.wav": [(880.0, 0.120, 9.0)],
    "res/sounds/start.wav": [(1046.5, 0.070, 4.0), (1568.0, 0.190, 7.0)],
}


def note(frequency, length, decay):
    count = int(RATE * length)
    samples = []
    for i in range(count):
        t = i / RATE
        envelope = math.exp(-decay * t)
        envelope *= min(1.0, t / ATTACK) * min(1.0, (length - t) / RELEASE)
        # A touch of the octave above makes a small speaker sound less thin.
        wave_value = math.sin(2 * math.pi * frequency * t) + 0.18 * math.sin(4 * math.pi * frequency * t)
        samples.append(PEAK * envelope * wave_value / 1.18)
    return samples


def write(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", round(s * 32767)) for s in samples))


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    for name, notes in SOUNDS.items():
        samples = []
        for frequency, length, decay in notes:
            samples += note(frequency, length, decay)
        write(os.path.join(argv[1], name), samples)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
