# Turns a description of the player's drags (tools/gallery-inputs/*.moves) into an input
# recording that --replay plays, for a screen of W x H pixels (awk -v W=... -v H=...).
# The moments the description marks ("shot NAME") go to the file MARKS, one "NAME SECONDS" a line.
#
# A drag starts in the middle of the screen and is pulled a fifth of the screen towards its
# direction, measured across the screen's own width and height, as the joystick measures it; so
# one description plays the same on a landscape window and on the phone.
function frame_at(seconds) { return int(seconds * 60 + 0.5) }
function angle_of(word,    a) {
    if (word == "right") return 0
    if (word == "up-right") return 45
    if (word == "up") return 90
    if (word == "up-left") return 135
    if (word == "left") return 180
    if (word == "down-left") return 225
    if (word == "down") return 270
    if (word == "down-right") return 315
    if (word ~ /^-?[0-9]+(\.[0-9]+)?$/) return word + 0
    fail("unknown direction '" word "' (right, up-right, up, ..., or degrees counter-clockwise from right)")
}
function fail(message) {
    printf "%s:%d: %s\n", FILENAME, FNR, message > "/dev/stderr"
    failed = 1
    exit 1
}
function seconds_of(word) {
    if (word !~ /^[0-9]+(\.[0-9]+)?$/) fail("'" word "' is not a number of seconds")
    return word + 0
}
BEGIN {
    if (!W || !H || !MARKS) { print "moves-to-input.awk: set W, H and MARKS" > "/dev/stderr"; failed = 1; exit 1 }
    printf "motel-input 1\nscreen %d %d\n", W, H
    printf "" > MARKS
    # The first frame is the stage's own: the start panel closes in it.
    t = 2 / 60
    cx = W / 2; cy = H / 2
}
{ sub(/#.*/, "") }
NF == 0 { next }
$1 == "wait" && NF == 2 { t += seconds_of($2); next }
$1 == "drag" && NF == 3 {
    a = angle_of($2) * atan2(0, -1) / 180
    x = cx + cos(a) * W * 0.2; y = cy + sin(a) * H * 0.2
    start = frame_at(t)
    printf "%d mouse-down 0 %g %g\n", start, cx, cy
    printf "%d mouse-move %g %g\n", start + 1, x, y
    end = start + 1 + frame_at(seconds_of($3))
    printf "%d mouse-up 0 %g %g\n", end, x, y
    # A new press comes a couple of frames after the last one let go.
    t = (end + 2) / 60
    next
}
# The picture is the frame at t; the next press comes two frames after it, so that the joystick
# of the next drag is not in it.
$1 == "shot" && NF == 2 { printf "%s %.4f\n", $2, t >> MARKS; t += 2 / 60; next }
{ fail("expected 'drag DIRECTION SECONDS', 'wait SECONDS' or 'shot NAME'") }
END { if (failed) exit 1 }
