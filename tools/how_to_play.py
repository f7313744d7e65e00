"""The "how to play" card every mission kind's HUD carries, and the pause panel's button that
shows it again: one shape for all four kinds, so the generators and the hand-written hero scene
lay it out alike. Plain scene-file JSON; `host` is the path of the object that carries the
HowToPlay component, `card_path` the card's own path.

A card sits under the HUD's top row (and the pause button under it) and above the middle of the
screen, clear of the crosshairs, and does not stop play; its GOT IT button hides it. The button
is laid out at thumb size (88 of the canvas's 720), beside the text in landscape and below it in
portrait, inside the card and never over the body's lines.
"""

# What each kind teaches: (keys, touch, goal). The keys are the desktop's; touch the phone's.
TEXTS = {
    "hero": ("WASD fly  -  E / Q up and down\nArrows or a drag turn; drag up or down to aim\n"
             "Hold SPACE to fire  -  F or right click: the eye ray",
             "Stick: fly  -  UP / DOWN: climb and sink\nDrag the view to turn and aim\n"
             "Hold FIRE to shoot  -  RAY: the eye ray",
             "Win: down every soldier (ENEMY counts them) in time."),
    "checkpoint": ("Drag or arrow keys to look  -  Z raises the scope\nSPACE fires  -  R reloads",
                   "Drag to look  -  SCOPE to aim\nFIRE to shoot  -  RELOAD",
                   "Win: stop the soldiers before they get through.\nNever hit a civilian."),
    "hostage": ("Drag or arrow keys to aim  -  Z for the scope\nSPACE fires at the guard in the reticle",
                "Drag to aim  -  SCOPE to zoom\nTap FIRE with a guard in the reticle",
                "Win: take down every guard before one shoots\nthe hostage. Each shot sends the hostage running."),
    "vehicle": ("W or Up drives  -  S or Down brakes, then reverses\nA D or Left Right steer  -  SPACE brakes",
                "\u25b2 drives  -  \u25bc brakes, then reverses\n\u25c0 \u25b6 steer",
                "Win: follow the chevrons on the road to each\ngreen pad before the clock runs out."),
}


def _rect(anchor, offset, size, **extra):
    return dict({"type": "UiRect", "anchor": anchor, "offset": offset, "size": size}, **extra)


def _portrait(anchor, offset, size):
    return {"type": "PortraitRect", "anchor": anchor, "pivot": [0.5, 0.5], "offset": offset, "size": size}


def _text(t, size, color):
    return {"type": "Text", "text": t, "font_size": size, "color": color, "align": "center"}


def card(host, card_path, name="HowToPlayCard"):
    close = {"type": "Button", "on_click": [{"target": host, "call": "HowToPlay.Hide"}], "on_down": [], "on_up": []}
    # Landscape: 900 x 180 from 120 px under the top, the text on the left, GOT IT on the right:
    # the card ends 28 px above the crosshair and clears the hostage's magazine on the left. Portrait: 680 x 270 from 300 px down, under the
    # tallest top HUD (the hostage's title, objective and hint), GOT IT under the text.
    return {"name": name, "active": False, "components": [
        _rect([0.5, 1], [0, -210], [900, 180]), _portrait([0.5, 1], [0, -435], [680, 270]),
        {"type": "Image", "color": [0.04, 0.07, 0.14, 0.9], "fill_amount": 1.0}], "children": [
        {"name": "Title", "components": [_rect([0.5, 0.5], [-95, 62], [680, 40]), _portrait([0.5, 0.5], [0, 105], [640, 40]),
                                         _text("HOW TO PLAY", 30, [1, 0.85, 0.3, 1])]},
        {"name": "Body", "components": [_rect([0.5, 0.5], [-95, -18], [680, 112]), _portrait([0.5, 0.5], [0, 22], [640, 110]),
                                        _text("", 21, [1, 1, 1, 1])]},
        {"name": "Close", "components": [_rect([0.5, 0.5], [350, 0], [160, 88]), _portrait([0.5, 0.5], [240, -81], [160, 88]),
                                         {"type": "Image", "color": [0.9, 0.5, 0.1, 1], "fill_amount": 1.0}, close],
         "children": [{"name": "Label", "components": [_rect([0.5, 0.5], [0, 0], [160, 50], stretch=True),
                                                       _text("GOT IT", 24, [1, 1, 1, 1])]}]},
    ]}


def component(kind, card_path, win_panels):
    keys, touch, goal = TEXTS[kind]
    return {"type": "HowToPlay", "card": card_path, "body": card_path + "/Body", "keys": keys, "touch": touch,
            "goal": goal, "win_panels": win_panels}


def pause_button(host, offset, size=(300, 80), portrait_offset=None):
    """The pause panel's "HOW TO PLAY": shows the card over the panel."""
    comps = [_rect([0.5, 0.5], offset, list(size))]
    if portrait_offset:
        comps.append(_portrait([0.5, 0.5], portrait_offset, list(size)))
    comps += [{"type": "Image", "color": [0.3, 0.32, 0.4, 1], "fill_amount": 1.0},
              {"type": "Button", "on_click": [{"target": host, "call": "HowToPlay.Show"}], "on_down": [], "on_up": []}]
    return {"name": "HowToPlay", "components": comps, "children": [
        {"name": "Label", "components": [_rect([0.5, 0.5], [0, 0], list(size), stretch=True), _text("HOW TO PLAY", 28, [1, 1, 1, 1])]}]}
