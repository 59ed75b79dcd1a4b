"""Spoken commentary: each passage of a page's commentary is spoken by espeak-ng, the
passages are joined with short pauses and encoded to MP3 by lame. The time code of a
passage is the whole second at which it starts."""
import os
import subprocess
import tempfile
import wave

VOICES = {"fr": "fr-fr", "uk": "en-gb"}
PAUSE_S = 0.7
LEAD_S = 0.3


def speak(text, lang, path):
    subprocess.run(["espeak-ng", "-v", VOICES[lang], "-s", "150", "-p", "45", "-w", path, text],
                   check=True, stdout=subprocess.DEVNULL)


def commentary(passages, lang, mp3_path):
    """passages: [(picture id, text)]. Writes the MP3; answers its time codes
    [(seconds, picture id)] and the spoken length in seconds."""
    with tempfile.TemporaryDirectory() as tmp:
        frames = bytearray()
        params = None
        codes = []
        for i, (image, text) in enumerate(passages):
            part = os.path.join(tmp, f"{i}.wav")
            speak(text, lang, part)
            with wave.open(part, "rb") as w:
                if params is None:
                    params = w.getparams()
                    rate, width = w.getframerate(), w.getsampwidth() * w.getnchannels()
                    frames += b"\0" * (int(LEAD_S * rate) * width)
                codes.append((len(frames) / width / rate, image))
                frames += w.readframes(w.getnframes())
            frames += b"\0" * (int(PAUSE_S * rate) * width)
        joined = os.path.join(tmp, "all.wav")
        with wave.open(joined, "wb") as w:
            w.setparams(params)
            w.writeframes(bytes(frames))
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "24", joined, mp3_path], check=True)
        length = len(frames) / width / rate
    return [(int(t), image) for t, image in codes], length


def time_code(seconds):
    return f"{seconds // 60}:{seconds % 60:02d}"
