#!/usr/bin/env python3
"""Writes the screens' object templates under assets/Prefab/UI/ from the layouts below.

Run after changing a layout; the output is committed and the same input always gives the same
bytes. Positions and sizes are reference units of the 640 x 1136 portrait screen."""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "Prefab", "UI")

FONT = "Fonts/Comfortaa-Bold"
WHITE = [1, 1, 1, 1]
INK = [0.18, 0.2, 0.32, 1]          # dark blue-grey text
OUTLINE = [0.16, 0.18, 0.34, 1]
YELLOW = [1.0, 0.82, 0.2, 1]
ORANGE = [1.0, 0.55, 0.2, 1]
PINK = [0.96, 0.42, 0.62, 1]
SKY = [0.33, 0.72, 0.98, 1]
GREEN = [0.36, 0.82, 0.46, 1]
PANEL = [1, 1, 1, 0.96]
DIM = [0.05, 0.07, 0.15, 0.55]
SHADE = [0.1, 0.12, 0.22, 0.35]

# Sixteen flags: (left band, middle band, right band) colours, told apart at a glance.
# Icon tiles until drawn icons exist: one bright colour per catalogue entry.
PALETTE = [[0.98, 0.45, 0.45, 1], [1.0, 0.7, 0.3, 1], [0.98, 0.85, 0.3, 1], [0.55, 0.85, 0.4, 1],
           [0.35, 0.8, 0.75, 1], [0.4, 0.65, 0.98, 1], [0.6, 0.5, 0.95, 1], [0.9, 0.5, 0.85, 1]]

FLAG_COLOURS = [
    ([0.9, 0.1, 0.15], [1, 1, 1], [0.9, 0.1, 0.15]),
    ([0.1, 0.3, 0.8], [1, 1, 1], [0.9, 0.1, 0.15]),
    ([0.1, 0.6, 0.3], [1, 1, 1], [0.95, 0.5, 0.1]),
    ([0.0, 0.0, 0.0], [0.9, 0.1, 0.15], [1.0, 0.8, 0.0]),
    ([0.1, 0.6, 0.3], [1.0, 0.85, 0.0], [0.1, 0.3, 0.8]),
    ([1, 1, 1], [0.9, 0.1, 0.15], [1, 1, 1]),
    ([0.2, 0.6, 0.95], [1, 1, 1], [0.2, 0.6, 0.95]),
    ([0.95, 0.5, 0.1], [1, 1, 1], [0.1, 0.6, 0.3]),
    ([0.55, 0.1, 0.55], [1.0, 0.85, 0.0], [0.55, 0.1, 0.55]),
    ([0.9, 0.1, 0.15], [1.0, 0.85, 0.0], [0.1, 0.6, 0.3]),
    ([0.1, 0.3, 0.8], [1.0, 0.85, 0.0], [0.1, 0.3, 0.8]),
    ([0.0, 0.0, 0.0], [1, 1, 1], [0.0, 0.0, 0.0]),
    ([0.3, 0.75, 0.75], [1, 1, 1], [0.95, 0.4, 0.6]),
    ([0.6, 0.3, 0.1], [1.0, 0.85, 0.0], [0.6, 0.3, 0.1]),
    ([0.1, 0.6, 0.3], [0.9, 0.1, 0.15], [0.1, 0.6, 0.3]),
    ([0.35, 0.35, 0.4], [0.95, 0.5, 0.1], [0.35, 0.35, 0.4]),
]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor),
            "anchorMax": list(anchor_max if anchor_max else anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [-2 * inset, -2 * inset]}


def image(color=WHITE, raycast=False, sprite=None):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if raycast:
        c["raycastTarget"] = True
    return c


def text(value, size=32, color=INK, align="middleCenter", outline=0, outline_color=OUTLINE):
    c = {"type": "Text", "text": value, "font": FONT, "fontSize": size, "color": color,
         "alignment": align, "wrap": True}
    if outline:
        c["outlineColor"] = outline_color
        c["outlineWidth"] = outline
    return c


def node(name, *components, children=(), active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def nested(template, name, *components, children=()):
    n = {"template": template, "name": name}
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def canvas(mode="overlay", order=0, distance=None):
    c = {"type": "Canvas", "renderMode": mode, "sortingOrder": order}
    if distance is not None:
        c["planeDistance"] = distance
    return c


def label(name, value, size=32, color=INK, r=None, outline=0, align="middleCenter"):
    return node(name, r or fill(), text(value, size, color, align, outline))


def button(name, r, value, color=YELLOW, size=36, text_color=WHITE, children=()):
    return node(name, r, image(color), {"type": "Button"},
                children=[label("Text", value, size, text_color, outline=2.5)] + list(children))


def flag_strip(group_name="Flags"):
    flags = []
    for n, (a, b, c) in enumerate(FLAG_COLOURS, start=1):
        bands = [node("Band_%d" % i, rect(((i - 1) * 1 / 3.0, 0), (0, 0), (i / 3.0, 0),
                                          ((i + 1) / 3.0, 1)), image(col + [1]))
                 for i, col in enumerate((a, b, c))]
        # Bands: anchored thirds of the flag's rect.
        for i, band in enumerate(bands):
            band["components"][0] = {"type": "RectTransform", "anchorMin": [i / 3.0, 0],
                                     "anchorMax": [(i + 1) / 3.0, 1], "pivot": [0.5, 0.5],
                                     "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
        flags.append(node("Image_Flag_%03d" % n, fill(), image([0.2, 0.2, 0.25, 1]),
                          children=bands, active=(n == 1)))
    return node(group_name, fill(), children=flags)


def write(name, tree):
    path = os.path.join(OUT, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


def load_catalogue(name):
    with open(os.path.join(ROOT, "assets", "GameData", name + ".json"), encoding="utf-8") as f:
        return json.load(f)["list"]


def icon_set(set_name, group, entries, colour):
    """One image per catalogue entry, named by its sprite_path; the screens show one of them."""
    icons = []
    for index, row in enumerate(entries):
        number = row["sprite_path"].rsplit("_", 1)[-1]
        tint = PALETTE[index % len(PALETTE)]
        icons.append(node(row["sprite_path"], fill(6), image(tint),
                          children=[label("Text_Number", str(int(number)), 22, WHITE,
                                          rect((0, 6), (60, 30), (1, 0), pivot=(1, 0)),
                                          outline=2)],
                          active=False))
    return node(set_name, fill(), children=[node("Canvas", fill(), children=[
        node(group, fill(), children=icons)])])


# ---------------------------------------------------------------------------------------------

def icon_flags():
    write("Icon_Flags_UIPrefab",
          node("Icon_Flags_UIPrefab", fill(), children=[node("Canvas", fill(), children=[
              flag_strip()])]))


def icon_costumes():
    write("Icon_Mask_UIPrefab", icon_set("Icon_Mask_UIPrefab", "Mask",
                                         load_catalogue("HeadPrefabList"), [1, 1, 1, 1]))
    write("Icon_Tights_UIPrefab", icon_set("Icon_Tights_UIPrefab", "Tights",
                                           load_catalogue("BodyMaterialList"), [1, 1, 1, 1]))
    write("Icon_Motion_UIPrefab", icon_set("Icon_Motion_UIPrefab", "Motion",
                                           load_catalogue("SlidingList"), [1, 1, 1, 1]))


def point_window():
    write("PointWindow_UIPrefab", node("PointWindow_UIPrefab", children=[
        node("Canvas", canvas("overlay", 20), children=[
            node("Image_PointBase", rect((0, -64), (300, 72), (0.5, 1)), image(SHADE),
                 children=[label("Text_Point", "0 p", 40, WHITE, outline=2.5)])])]))


def title():
    flags_button = node(
        "Button_Select_Flags", rect((56, 0), (84, 60), (0, 0.5)), image([1, 1, 1, 1]),
        {"type": "Button"},
        children=[nested("Prefab/UI/Icon_Flags_UIPrefab", "Icon_Flags_UIPrefab", fill(6))])
    name_field = node(
        "InputField_Name", rect((48, 0), (-140, -16), (0, 0), (1, 1)), image([0.94, 0.96, 1, 1]),
        {"type": "InputField", "characterLimit": 10, "textComponent": "Text",
         "placeholder": "Placeholder"},
        children=[label("Text", "Player", 34, INK, fill(12), align="middleLeft"),
                  label("Placeholder", "Your name", 34, [0.6, 0.62, 0.7, 1], fill(12),
                        align="middleLeft")])
    logo = node("TitleLogo", rect((0, -230), (600, 250), (0.5, 1)), children=[
        node("Image_TitleLogo_001", fill(), image([1, 1, 1, 0]), children=[
            label("Text", "スライドラン", 92, YELLOW, outline=7)]),
        node("Image_TitleLogo_002", fill(), image([1, 1, 1, 0]), children=[
            label("Text", "SlideRun", 110, YELLOW, outline=8)])])
    wins = node("StraightWins", rect((-92, -470), (150, 150), (1, 1)), image(ORANGE), children=[
        label("Text_StraightWins", "2", 64, WHITE, rect((0, 14), (150, 90)), outline=3),
        label("Text_Label", "WINS", 26, WHITE, rect((0, -40), (150, 40)), outline=2)])
    bonus = node("Image_Icon_BonusStage", rect((98, -470), (170, 90), (0, 1)), image(PINK),
                 children=[label("Text", "BONUS\nSTAGE", 28, WHITE, outline=2)])
    title_group = node("Title", fill(), children=[
        logo,
        node("Image_Input_Select", rect((0, -380), (520, 96), (0.5, 1)), children=[
            node("Image_Base", fill(), image(PANEL), children=[flags_button, name_field])]),
        wins, bonus,
        button("Button_Start", rect((0, 150), (380, 128), (0.5, 0)), "START", YELLOW, 56),
        button("Button_Change", rect((120, 330), (200, 96), (0, 0)), "COSTUME", SKY, 30),
        button("Button_Option", rect((-120, 330), (200, 96), (1, 0)), "OPTION", GREEN, 30)])
    write("Title_UIPrefab", node("Title_UIPrefab", children=[
        node("Canvas", canvas("camera", 10, 0.5), children=[title_group]),
        node("CanvasBG", canvas("camera", 0, 6), children=[
            node("Image_Spot", rect((0, -90), (520, 520)), image([1, 1, 1, 0.18]))])]))


def change_popup():
    tabs = node("Toggle_Change", rect((0, -70), (540, 90), (0.5, 1)),
                {"type": "ToggleGroup", "allowSwitchOff": False}, children=[
        node(name, rect((x, 0), (170, 76)), image([0.85, 0.88, 0.95, 1]),
             {"type": "Toggle", "isOn": on, "graphic": "Checkmark"},
             children=[node("Checkmark", fill(), image(colour)),
                       label("Text", caption, 30, INK, outline=0)])
        for name, x, on, colour, caption in (
            ("Toggle_ChangeMask", -180, True, YELLOW, "Mask"),
            ("Toggle_ChangeTights", 0, False, SKY, "Tights"),
            ("Toggle_ChangeMotion", 180, False, PINK, "Motion"))])

    def scroll(name):
        return node(name, rect((0, -20), (-40, -170), (0, 0), (1, 1)),
                    {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport",
                     "horizontal": False, "vertical": True, "movementType": "elastic"},
                    children=[node("Viewport", fill(), {"type": "RectMask2D"}, children=[
                        node("Content", rect((0, 0), (0, 0), (0, 1), (1, 1), pivot=(0.5, 1)),
                             {"type": "GridLayoutGroup", "padding": [14, 14, 14, 14],
                              "cellSize": [150, 170], "spacing": [16, 16],
                              "constraint": "fixedColumnCount", "constraintCount": 3,
                              "childAlignment": "upperCenter"},
                             {"type": "ContentSizeFitter", "verticalFit": "preferred"})])])
    window = node("Image_Window", rect((0, -40), (580, 560), (0.5, 0), pivot=(0.5, 0)),
                  image(PANEL), children=[
        tabs,
        node("ScrollViews", fill(), children=[scroll("Mask Scroll View"),
                                               scroll("Tights Scroll View"),
                                               scroll("Motion Scroll View")])])
    write("ChangePopup_UIPrefab", node("ChangePopup_UIPrefab", children=[
        node("Canvas", canvas("overlay", 30), children=[
            node("Panel_Change", fill(), children=[
                window,
                button("Button_Return", rect((-84, -130), (130, 80), (1, 1)), "BACK", SKY, 28)])]),
        node("CanvasBG", canvas("camera", 0, 6), children=[
            node("Image_Spot", rect((0, 120), (560, 560)), image([1, 1, 1, 0.2]))])]))


def change_button():
    write("Button_Change_UIPrefab", node("Button_Change_UIPrefab", rect((0, 0), (150, 170)),
                                         image([0.93, 0.95, 1, 1]), {"type": "Button"}, children=[
        nested("Prefab/UI/Icon_Mask_UIPrefab", "Icon_Mask_UIPrefab", rect((0, 14), (130, 130))),
        nested("Prefab/UI/Icon_Tights_UIPrefab", "Icon_Tights_UIPrefab",
               rect((0, 14), (130, 130))),
        nested("Prefab/UI/Icon_Motion_UIPrefab", "Icon_Motion_UIPrefab",
               rect((0, 14), (130, 130))),
        node("Image_CheckBox", rect((-8, -8), (44, 44), (1, 1), pivot=(1, 1)), image(GREEN),
             children=[label("Text", "✓", 30, WHITE)]),
        node("Text_AmountPoint", rect((0, 8), (150, 36), (0.5, 0), pivot=(0.5, 0)),
             text("0", 28, WHITE, "middleCenter", 2.5)),
        node("Image_New", rect((8, -8), (64, 32), (0, 1), pivot=(0, 1)), image(PINK),
             children=[label("Text", "NEW", 20, WHITE)])]))


def popup_frame(name, panel, window_children, size=(520, 520), order=40):
    return node(name, children=[node("Canvas", canvas("overlay", order), children=[
        node(panel, fill(), image(DIM, raycast=True), children=[
            node("Image_Window", rect((0, 0), size), image(PANEL), children=window_children)])])])


def get_popup():
    write("GetPopup_UIPrefab", popup_frame("GetPopup_UIPrefab", "Panel_Get", [
        label("Text_Title", "NEW ITEM!", 46, ORANGE, rect((0, -56), (480, 70), (0.5, 1)),
              outline=0),
        nested("Prefab/UI/Icon_Mask_UIPrefab", "Icon_Mask_UIPrefab", rect((0, 40), (220, 220))),
        nested("Prefab/UI/Icon_Tights_UIPrefab", "Icon_Tights_UIPrefab",
               rect((0, 40), (220, 220))),
        node("Button_Purchase", rect((-110, 70), (200, 90), (0.5, 0)), image(YELLOW),
             {"type": "Button"}, children=[
                 label("Text_Purchase", "0 P", 34, WHITE, outline=2.5)]),
        button("Button_Cancel", rect((110, 70), (200, 90), (0.5, 0)), "LATER", SKY, 32)]))


def review_popup():
    write("ReviewPopup_UIPrefab", popup_frame("ReviewPopup_UIPrefab", "Panel_Review", [
        label("Text_Message", "Enjoying SlideRun?\nPlease leave us a review!", 34, INK,
              rect((0, 50), (460, 200))),
        button("Button_Yes", rect((-110, 70), (200, 90), (0.5, 0)), "YES", YELLOW, 34),
        button("Button_No", rect((110, 70), (200, 90), (0.5, 0)), "NO", SKY, 34)],
        size=(520, 420)))


def acquisition_row():
    write("Acquisition_UIPrefab", node("Acquisition_UIPrefab", children=[
        node("Canvas", fill(), image([1, 1, 1, 0.92]), children=[
            nested("Prefab/UI/Icon_Flags_UIPrefab", "Icon_Flags_UIPrefab",
                   rect((70, 0), (66, 46), (0, 0.5))),
            label("Text_Name_001", "Player", 32, INK, rect((120, 0), (260, 60), (0, 0.5),
                                                         pivot=(0, 0.5)), align="middleLeft"),
            label("Text_ObtainPoint_001", "0", 40, ORANGE,
                  rect((-24, 0), (150, 60), (1, 0.5), pivot=(1, 0.5)), align="middleRight"),
            node("Image_Bonus", rect((-190, 30), (130, 64), (1, 0.5)), image(PINK),
                 children=[label("Text_Bonus", "BONUS\nx1.1", 22, WHITE, outline=1.5)],
                 active=False)])]))


def result():
    rows = []
    ranks = []
    for n in range(1, 6):
        y = -250 - (n - 1) * 112
        rows.append(nested("Prefab/UI/Acquisition_UIPrefab", "Acquisition_UIPrefab_%03d" % n,
                           rect((40, y), (500, 96), (0.5, 1))))
        ranks.append(label("Text_%d" % n, "%d." % n, 44, WHITE, rect((-250, y), (80, 96), (0.5, 1)),
                           outline=3))
    write("Result_UIPrefab", node("Result_UIPrefab", children=[
        node("CanvasBG", canvas("overlay", 15), children=[
            node("Result", fill(), image([0.12, 0.2, 0.42, 0.6]))]),
        node("Canvas", canvas("overlay", 16), children=[node("Result", fill(), children=[
            label("Text_Title", "RESULT", 72, YELLOW, rect((0, -130), (600, 110), (0.5, 1)),
                  outline=6),
            node("Rank", fill(), children=ranks)] + rows + [
            node("Button_Reward", rect((0, 300), (420, 110), (0.5, 0)), image(PINK),
                 {"type": "Button"}, children=[
                     label("Reward_001", "POINTS x%s" % "1.5", 36, WHITE, outline=2.5),
                     label("Reward_002", "KEEP YOUR STREAK", 30, WHITE, outline=2.5)]),
            button("Button_Title", rect((0, 150), (380, 110), (0.5, 0)), "NEXT", YELLOW, 48)])])]))


def start():
    numbers = [node("Image_Number_%03d" % n, rect((0, 80), (360, 360)), image([1, 1, 1, 0]),
                    children=[label("Text", str(n), 300, YELLOW, outline=14)])
               for n in (1, 2, 3)]
    tutorial = node("Image_Tutorial", rect((0, 130), (560, 150), (0.5, 0)),
                    image([0.1, 0.12, 0.25, 0.7]), children=[
        label("Text", "Hold to run and charge,\nrelease to slide!", 32, WHITE)])
    write("Start_UIPrefab", node("Start_UIPrefab", children=[
        node("Canvas", canvas("overlay", 25), children=[
            node("Start", fill(), children=numbers + [
                node("Image_Start", rect((0, 80), (600, 260)), image([1, 1, 1, 0]), children=[
                    label("Text", "GO!", 210, ORANGE, outline=12)])])]),
        node("TutorialPopup_UIPrefab", canvas("overlay", 24), children=[tutorial])]))


def banner(name, caption, colour, size=120):
    return node(name, children=[node("Canvas", canvas("overlay", 26), children=[
        node("Banner", rect((0, 120), (0, 200), (0, 0.5), (1, 0.5)), image(colour), children=[
            label("Text", caption, size, WHITE, outline=8)])])])


def bonus_stage():
    write("BonusStage_Start_UIPrefab", banner("BonusStage_Start_UIPrefab", "BONUS STAGE", PINK, 90))
    write("BonusStage_Finish_UIPrefab", banner("BonusStage_Finish_UIPrefab", "FINISH!", ORANGE))
    write("BonusStage_CountDown_UIPrefab", node("BonusStage_CountDown_UIPrefab", children=[
        node("Canvas", canvas("overlay", 24), children=[
            node("Countdown", rect((0, -110), (220, 150), (0.5, 1)), image(SHADE), children=[
                label("Text_Label", "TIME", 28, WHITE, rect((0, 46), (200, 40))),
                label("Text_Count", "30", 84, YELLOW, rect((0, -14), (200, 100)),
                      outline=5)])])]))


def goal_touch():
    write("GoalTouch_UIPrefab", node("GoalTouch_UIPrefab", children=[
        node("Canvas", canvas("overlay", 22), {"type": "PressGesture"}, {"type": "GoalUIComponent"},
             children=[label("Text_Goal", "GOAL!", 150, YELLOW, rect((0, 140), (620, 220)),
                             outline=10),
                       label("Text_Tap", "TAP TO CONTINUE", 34, WHITE,
                             rect((0, 150), (600, 60), (0.5, 0)), outline=3)])]))


def evaluation():
    write("Victory_UIPrefab", node("Victory_UIPrefab", children=[
        node("Canvas", canvas("overlay", 22), children=[
            label("Text", "VICTORY!", 120, YELLOW, rect((0, -200), (640, 180), (0.5, 1)),
                  outline=9)])]))
    write("Defeat_UIPrefab", node("Defeat_UIPrefab", children=[
        node("Canvas", canvas("overlay", 22), children=[
            label("Text", "DEFEAT...", 110, [0.62, 0.72, 1, 1],
                  rect((0, -200), (640, 180), (0.5, 1)), outline=8)])]))


def loading():
    pedestals = []
    for n in range(1, 6):
        discs = []
        for i in range(n):
            discs.append(node("Disc_%d" % (i + 1), rect(((i - (n - 1) / 2) * 190, 0), (170, 56)),
                              image([1, 1, 1, 0.85])))
        pedestals.append(node("Chara%d" % n, rect((0, -200), (640, 60)), children=discs,
                              active=(n == 1)))
    slider = node("Slider", rect((0, 130), (460, 34), (0.5, 0)),
                  {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0,
                   "interactable": False, "fillRect": "Fill Area/Fill"}, children=[
        node("Background", fill(), image([1, 1, 1, 0.5])),
        node("Fill Area", fill(3), children=[
            node("Fill", rect((0, 0), (0, 0), (0, 0), (0, 1)), image(YELLOW))])])
    write("Loading_UIPrefab", node("Loading_UIPrefab", children=[
        node("Canvas", canvas("camera", 10, 0.5), children=[node("Loading", fill(), children=[
            label("Text_matching", "MATCHING...", 60, WHITE, rect((0, -150), (620, 100), (0.5, 1)),
                  outline=5),
            label("Text_OK", "READY!", 80, YELLOW, rect((0, -150), (620, 110), (0.5, 1)),
                  outline=6),
            slider])]),
        node("CanvasBG", canvas("camera", 0, 16), children=[
            node("Sky", fill(), image([0.38, 0.66, 0.96, 1])),
            node("Pedesta", fill(), children=pedestals)])]))


def select_flags():
    flags = []
    for n in range(1, 17):
        col = (n - 1) % 4
        row = (n - 1) // 4
        flags.append(node("Flag_%03d" % n, rect(((col - 1.5) * 115, 150 - row * 100), (96, 68)),
                          image([0.2, 0.2, 0.25, 1]), {"type": "Button"}, children=[
            node("Flag", fill(4), children=[
                node("Band_%d" % i, {"type": "RectTransform", "anchorMin": [i / 3.0, 0],
                                     "anchorMax": [(i + 1) / 3.0, 1], "pivot": [0.5, 0.5],
                                     "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                     image(c + [1]))
                for i, c in enumerate(FLAG_COLOURS[n - 1])]),
            node("Image_CheckBox", rect((6, 6), (36, 36), (1, 0)), image(GREEN),
                 children=[label("Text", "✓", 26, WHITE)], active=False)]))
    write("SelectFlagsPopup_UIPrefab", popup_frame("SelectFlagsPopup_UIPrefab", "Panel_SelectFlags", [
        label("Text_Title", "CHOOSE YOUR FLAG", 36, INK, rect((0, -50), (480, 60), (0.5, 1)))]
        + flags, size=(540, 560)))


def option():
    def switch(name, caption, y):
        return node(name, rect((0, y), (420, 96)), image([0.9, 0.92, 0.98, 1]),
                    {"type": "Toggle", "isOn": True, "graphic": "Checkmark/On",
                     "offGraphic": "Checkmark/Off"}, children=[
            label("Text", caption, 34, INK, rect((24, 0), (240, 80), (0, 0.5), pivot=(0, 0.5)),
                  align="middleLeft"),
            node("Checkmark", rect((-70, 0), (120, 64), (1, 0.5)), children=[
                node("On", fill(), image(GREEN), children=[label("Text", "ON", 28, WHITE)]),
                node("Off", fill(), image([0.7, 0.72, 0.78, 1]),
                     children=[label("Text", "OFF", 28, WHITE)])])])
    write("OptionPopup_UIPrefab", node("OptionPopup_UIPrefab", children=[
        node("Canvas", canvas("overlay", 40), children=[
            node("Panel_Option", fill(), image(DIM, raycast=True), children=[
                node("Image_Window", rect((0, 40), (500, 420)), image(PANEL), children=[
                    label("Text_Title", "OPTION", 48, INK, rect((0, -56), (400, 70), (0.5, 1))),
                    switch("Toggle_Se_Switch", "Sound", 20),
                    switch("Toggle_Vibration_Switch", "Vibration", -100)]),
                button("Button_Return", rect((0, -250), (260, 96)), "BACK", SKY, 34)])])]))


def main():
    os.makedirs(OUT, exist_ok=True)
    for build in (icon_flags, icon_costumes, point_window, title, change_popup, change_button,
                  get_popup, review_popup, acquisition_row, result, start, bonus_stage,
                  goal_touch, evaluation, loading, select_flags, option):
        build()
    return 0


if __name__ == "__main__":
    sys.exit(main())
