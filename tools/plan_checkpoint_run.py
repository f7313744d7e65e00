#!/usr/bin/env python3
"""Plans the checkpoint scenario a phone's player plays by touch alone: every button tapped where
the screen shows it (`rect` queries), the view turned by a dragging thumb, the scope raised with
its button and the shot fired with FIRE once the scope's dot reddens on the soldier. The written
scenario holds only touches, waits and checks of what the screen shows, so it replays the same
game (the sim is deterministic) and fails when mission 0 stops being winnable that way.

    tools/plan_checkpoint_run.py OUT.sim

Run it again after changing the checkpoint mission or its HUD.
"""
import sys

from simdriver import Sim

VIEW = 2  # the finger that drags the view


def main():
    out = sys.argv[1]
    sim = Sim("--campaign", "hero")
    steps = [
        ("tap", "Canvas/GDPR_panel/Accept"), ("send", "until scene == MainManu within 2.1"), ("send", "frames 1"),
        ("tap", "Canvas/MissionKinds/Checkpoint"), ("send", "frames 2"), ("send", "expect campaign == checkpoint"),
        ("tap", "Canvas/Play"), ("send", "until scene == LevelSelection within 2.1"), ("send", "frames 1"),
        ("tap", "Canvas/Missions/Mission0"), ("send", "until scene == GamePlay within 2.1"), ("send", "frames 1"),
        # A first visit: the how-to-play card is read and put away, as a player does.
        ("tap", "Canvas/HowToPlayCard/Close"), ("send", "frames 1"),
    ]
    sim.send("frames 1")
    for how, what in steps:
        sim.tap(what) if how == "tap" else sim.send(what)
    sim.note('expect text Canvas/RoundsText == "5 / 5"')
    # A glance down the street and back: a thumb dragged right, then left, 10 pixels a frame.
    x, y = 640, 250
    sim.send(f"touch {VIEW} down {x} {y}")
    for dx in [10] * 20 + [-10] * 20:
        x += dx
        sim.send(f"touch {VIEW} move {x} {y}")
        sim.send("frames 1")
    sim.send(f"touch {VIEW} up {x} {y}")
    sim.tap("Canvas/ZoomButton")
    sim.send("frames 1")
    sim.note("expect active Canvas/Scope == true")
    # The soldier walks into the scope's dot, which reddens on a target.
    sim.send("until Canvas/Scope/Dot Image.color == [1, 0.25, 0.2, 1] within 40")
    sim.tap("Canvas/FireButton")
    sim.send("frames 1")
    sim.note('expect text Canvas/RoundsText == "4 / 5"')
    sim.note("expect tagged Enemy == 0")
    sim.send("until active Canvas/LevelCompletePanel == true within 1.1")
    sim.send("frames 6")  # a tenth of a second to see the panel before the thumb lands
    sim.note("expect active Canvas/MissionFailedPanel == false")
    sim.tap("Canvas/LevelCompletePanel/Next")
    sim.send("frames 2")
    sim.note("expect scene == Loading")
    sim.note("expect pref level == 1")
    sim.note("expect pref ulevels == 1")
    sim.write(out, ["# Checkpoint mission 0 won by touch alone, as on a phone, from the first start: the buttons",
                    "# tapped where the screen shows them, a thumb dragging the view, the scope's button, FIRE.",
                    "# Written by tools/plan_checkpoint_run.py."])
    sim.close()


if __name__ == "__main__":
    main()
