"""vort play through a real sound server, stopped by Ctrl+C.

A PulseAudio daemon of the test's own, with a null sink whose monitor is
recorded, stands in for the sound card. vort plays the demo in a
pseudo-terminal through fluidsynth's pulseaudio driver; once the position
line reaches 0:01 the test sends SIGINT, as Ctrl+C does. It checks that vort
ends by that signal soon after, its last position line finished and the
terminal's settings as they were; that the sink heard the demo, and that the
sound stopped with the program.

Usage: play_through_sound_server.py VORT MAKE_DEMO SECTION_NAMES_FILE
Exits 77 (skipped) where PulseAudio's daemon or recorder is not installed.
"""

import array
import math
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time

SKIPPED = 77
RATE = 44100
FRAME_BYTES = 4  # 16-bit stereo


def fail(message):
    print("FAILED:", message)
    sys.exit(1)


def wait_for(condition, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.1)
    fail(f"{what} within {seconds} s")


def make_demo(vort, make_demo_program, sections_file, folder):
    os.makedirs(folder)
    subprocess.run([make_demo_program, folder], check=True,
                   stdout=subprocess.DEVNULL)
    with open(sections_file, encoding="utf-8") as names:
        sections = names.read().split()
    subprocess.run([vort, "library", "-q", *sections], cwd=folder, check=True)
    return os.path.join(folder, "DEMO.EX")


def start_sound_server(folder, env):
    config = os.path.join(folder, "server.pa")
    with open(config, "w", encoding="utf-8") as out:
        out.write("load-module module-null-sink sink_name=test "
                  f"rate={RATE} channels=2\n"
                  "load-module module-native-protocol-unix "
                  f"socket={folder}/native auth-anonymous=1\n"
                  "set-default-sink test\n")
    log = open(os.path.join(folder, "server.log"), "w", encoding="utf-8")
    server = subprocess.Popen(
        ["pulseaudio", "-n", "-F", config, "--daemonize=no",
         "--exit-idle-time=-1", "--disable-shm=yes", "--use-pid-file=no",
         "--log-target=stderr"],
        env=env, stdout=log, stderr=log)
    wait_for(lambda: subprocess.run(["pactl", "info"], env=env,
                                    capture_output=True).returncode == 0,
             20, "the sound server answers")
    return server


def read_available(fd, into):
    """Appends what the pseudo-terminal holds now; False once it is closed."""
    while select.select([fd], [], [], 0)[0]:
        try:
            data = os.read(fd, 4096)
        except OSError:
            return False
        if not data:
            return False
        into.extend(data)
    return True


def levels(raw):
    """dBFS of each tenth of a second of 16-bit stereo."""
    samples = array.array("h")
    samples.frombytes(raw[:len(raw) - len(raw) % 2])
    window = RATE // 10 * 2
    result = []
    for start in range(0, len(samples) - window + 1, window):
        power = sum(s * s for s in samples[start:start + window]) / window
        result.append(10 * math.log10(power / 32768**2) if power else -999)
    return result


def play_and_interrupt(vort, demo, env):
    """vort play in a pseudo-terminal, SIGINT at 0:01; its output."""
    master, slave = pty.openpty()
    settings_before = termios.tcgetattr(slave)
    player = subprocess.Popen([vort, "play", demo, "--driver", "pulseaudio"],
                              stdin=slave, stdout=slave, stderr=slave,
                              env=env)
    output = bytearray()
    wait_for(lambda: read_available(master, output) and b"0:01 /" in output,
             30, "the position line reaches 0:01")
    player.send_signal(signal.SIGINT)
    try:
        status = player.wait(timeout=5)
    except subprocess.TimeoutExpired:
        player.kill()
        fail("vort play did not stop within 5 s of SIGINT")
    read_available(master, output)
    settings_after = termios.tcgetattr(slave)
    os.close(slave)
    os.close(master)
    if status != -signal.SIGINT:
        fail(f"vort play ended with {status}, not by SIGINT; it wrote "
             f"{bytes(output)!r}")
    if settings_after != settings_before:
        fail("the terminal's settings changed")
    return output.decode("utf-8", "replace")


def check_output(output):
    # Redrawn in place ("\r"), then the line finished: the terminal shows
    # the output's newline as "\r\n".
    if "\r0:01 / 0:" not in output:
        fail(f"no position line redrawn in place: {output!r}")
    if not output.endswith("\r\n"):
        fail(f"the last line is not finished: {output!r}")
    last = output.rstrip("\r\n").split("\r")[-1].rstrip()
    if " / 0:" not in last or "measure" not in last:
        fail(f"the last line is not a position: {last!r}")


def check_recording(raw, seconds_after_stop):
    heard = levels(raw)
    sounding = [level for level in heard if level > -50]
    if len(sounding) < 5:
        fail(f"the sink heard {len(sounding) / 10} s of sound, not a second: "
             f"{[round(level) for level in heard]}")
    quiet = int(seconds_after_stop * 10) - 2
    if max(heard[-quiet:]) > -90:
        fail("the sound went on after vort play stopped: "
             f"{[round(level) for level in heard[-quiet:]]}")


def main(vort, make_demo_program, sections_file):
    if not shutil.which("pulseaudio") or not shutil.which("parec"):
        print("PulseAudio (pulseaudio, pulseaudio-utils) is not installed")
        return SKIPPED
    folder = tempfile.mkdtemp(prefix="vort-play-")
    server = recorder = None
    try:
        demo = make_demo(vort, make_demo_program, sections_file,
                         os.path.join(folder, "demo"))
        env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=folder,
                   PULSE_RUNTIME_PATH=os.path.join(folder, "run"),
                   PULSE_SERVER=f"unix:{folder}/native")
        server = start_sound_server(folder, env)
        recording = os.path.join(folder, "heard.raw")
        with open(recording, "wb") as out:
            recorder = subprocess.Popen(
                ["parec", "-d", "test.monitor", "--format=s16le",
                 f"--rate={RATE}", "--channels=2", "--latency-msec=20"],
                env=env, stdout=out)
            output = play_and_interrupt(vort, demo, env)
            seconds_after_stop = 1.0
            time.sleep(seconds_after_stop)
            recorder.terminate()
            recorder.wait(timeout=5)
        check_output(output)
        with open(recording, "rb") as heard:
            check_recording(heard.read(), seconds_after_stop)
        print("vort play sounded through PulseAudio and stopped on SIGINT")
        return 0
    finally:
        for process in (recorder, server):
            if process and process.poll() is None:
                process.terminate()
                process.wait(timeout=10)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(*(os.path.abspath(arg) for arg in sys.argv[1:4])))
