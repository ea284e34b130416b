#!/usr/bin/env bash
# Makes the game's sounds with SoX's synthesiser (Debian package "sox"):
#   tools/content/make_sounds.sh [OUTDIR]      (default assets/Sounds)
# Effects are short 22050 Hz mono 16-bit WAV files, peaking at -3 dBFS so that a few sounding
# together stay clear of clipping; the music is a quiet Ogg Vorbis loop. SoX runs repeatable
# (-R), so the same script makes the same files.
set -euo pipefail
out=${1:-assets/Sounds}
command -v sox >/dev/null || { echo "make_sounds: needs SoX (apt-get install sox)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fmt=(-R -r 22050 -c 1 -b 16)

tone() {  # tone FILE SECONDS SYNTH-ARGS... : one synthesised piece, raw material for an effect
  local file=$1 seconds=$2
  shift 2
  sox "${fmt[@]}" -n "$work/$file.wav" synth "$seconds" "$@" gain -10
}

finish() {  # finish NAME PIECE... -- EFFECTS... : mixes the pieces, shapes them, normalises to -3 dB
  local name=$1
  shift
  local inputs=()
  while [ "$1" != "--" ]; do inputs+=("$work/$1.wav"); shift; done
  shift
  if [ ${#inputs[@]} -gt 1 ]; then
    sox "${fmt[@]}" -m "${inputs[@]}" "$work/$name-mix.wav"
  else
    cp "${inputs[0]}" "$work/$name-mix.wav"
  fi
  sox "${fmt[@]}" "$work/$name-mix.wav" "$work/$name-shaped.wav" gain -6 "$@"
  sox "${fmt[@]}" "$work/$name-shaped.wav" "$out/$name.wav" gain -n -3
  echo "$out/$name.wav"
}

# Lift: a rising airy whoosh.
tone lift-tone 0.22 sine 260-780
tone lift-air 0.22 pinknoise
finish lift lift-tone lift-air -- highpass 300 fade q 0.03 0.22 0.12

# Drop: a soft thud on the ground with a little dust.
tone drop-body 0.22 sine 140-45
tone drop-dust 0.22 brownnoise
finish drop drop-body drop-dust -- lowpass 900 fade q 0.002 0.22 0.16

# Sword hit: a bright metallic clang.
tone sword-ring 0.32 sine 1240 sine 1873 sine 2790
tone sword-edge 0.32 whitenoise
finish sword_hit sword-ring sword-edge -- fade p 0.001 0.32 0.29 highpass 500

# Bow shot: a plucked string with a short hiss.
tone bow-string 0.26 triangle 220-190 sawtooth 440-380
tone bow-hiss 0.26 pinknoise
finish bow_shot bow-string bow-hiss -- fade p 0.002 0.26 0.2 lowpass 2600

# Arrow hit: a short wooden thunk.
tone arrow-knock 0.12 sine 420-160
tone arrow-crack 0.12 brownnoise
finish arrow_hit arrow-knock arrow-crack -- fade p 0.001 0.12 0.1 bandpass 600 1.2

# Explosion: a deep boom with a long rumble.
tone boom-low 1.1 sine 90-28
tone boom-rumble 1.1 brownnoise
finish explosion boom-low boom-rumble -- lowpass 1200 overdrive 8 fade p 0.004 1.1 0.95

# Hostage freed: a bright rising chime.
tone chime-1 0.14 sine 784
tone chime-2 0.14 sine 988
tone chime-3 0.36 sine 1175 sine 1568
sox "${fmt[@]}" "$work/chime-1.wav" "$work/chime-2.wav" "$work/chime-3.wav" "$work/chime.wav"
finish hostage_freed chime -- fade p 0.005 0.64 0.3

# Unit death: a falling groan.
tone death-voice 0.42 sawtooth 330-110
tone death-breath 0.42 pinknoise
finish unit_death death-voice death-breath -- lowpass 1400 fade p 0.01 0.42 0.3

# Win: a rising major fanfare.
tone win-1 0.14 square 523
tone win-2 0.14 square 659
tone win-3 0.14 square 784
tone win-4 0.55 square 1047 sine 523
sox "${fmt[@]}" "$work/win-1.wav" "$work/win-2.wav" "$work/win-3.wav" "$work/win-4.wav" "$work/win.wav"
finish win win -- lowpass 3000 fade p 0.005 0.97 0.4

# Lose: a slow falling minor line.
tone lose-1 0.26 triangle 392
tone lose-2 0.26 triangle 311
tone lose-3 0.7 triangle 262 sine 131
sox "${fmt[@]}" "$work/lose-1.wav" "$work/lose-2.wav" "$work/lose-3.wav" "$work/lose.wav"
finish lose lose -- lowpass 2000 fade p 0.005 1.22 0.6

# Button: a short soft click.
tone click 0.05 sine 1400-900
finish button click -- fade p 0.001 0.05 0.04

# Coin: a bright short ping, played as the result window counts a win's coins up.
tone coin-ping 0.09 sine 1976 sine 2637
finish coin coin-ping -- fade p 0.001 0.09 0.07

# Music: a calm loop of four bars over four chords, quiet and soft-edged, 8 seconds.
chord() {  # chord FILE ROOT THIRD FIFTH
  sox "${fmt[@]}" -n "$work/$1.wav" synth 2 sine "$2" sine "$3" sine "$4" sine "$(awk "BEGIN{print $2/2}")" \
    tremolo 4 30 fade q 0.25 2 0.35
}
chord bar-1 262 330 392
chord bar-2 220 262 330
chord bar-3 175 220 262
chord bar-4 196 247 294
sox "${fmt[@]}" "$work/bar-1.wav" "$work/bar-2.wav" "$work/bar-3.wav" "$work/bar-4.wav" "$work/loop.wav"
sox "${fmt[@]}" "$work/loop.wav" -C 3 "$out/music.ogg" lowpass 1800 gain -n -12
echo "$out/music.ogg"
