# Sourced by fuzz/run and fuzz/run-long: the libFuzzer options one target needs beyond its time.
fuzz_options() {
    case "$1" in
    # A full packet: 65,535 bytes with length and checksum, in base64 frames, and the first
    # byte that chooses how the line delivers them.
    smp_frames_fuzz) echo "-max_len=100000" ;;
    # One packet, at most 65,533 bytes.
    smp_answer_fuzz) echo "-max_len=65536" ;;
    *) echo "" ;;
    esac
}
