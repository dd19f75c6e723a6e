#!/usr/bin/env python3
"""Writes the screens' object templates under assets/Prefab/UI/ from the layouts below.

Run after changing a layout; the output is committed and the same input always gives the same
bytes. Positions and sizes are reference units of the 640 x 1136 portrait screen."""
import json
import math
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
BADGE = [0.7, 0.45, 0.6, 1]         # tints the pink button art deep pink, for white letters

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


BUTTON_BORDER = [56, 44, 56, 44]
BORDERS = {"UI/Common/Window": [64, 64, 64, 64], "UI/Common/Panel": [40, 40, 40, 40],
           "UI/Common/InputBase": [40, 40, 40, 40], "UI/Common/PointBase": [56, 48, 56, 48],
           "UI/Common/Slider_Back": [24, 24, 24, 24], "UI/Common/Slider_Fill": [24, 24, 24, 24],
           "UI/Common/Tab_On": [48, 30, 48, 40], "UI/Common/Tab_Off": [48, 30, 48, 40],
           "UI/Common/Window_Header": [60, 40, 60, 40]}


def art(sprite, color=WHITE, raycast=False):
    """An image of the UI art: 9-sliced when the art has a border, else stretched."""
    c = {"type": "Image", "sprite": sprite, "color": color}
    border = BORDERS.get(sprite, BUTTON_BORDER if sprite.startswith("UI/Common/Button_") and
                         "Round" not in sprite else None)
    if border:
        c.update({"imageType": "sliced", "border": border, "pixelsPerUnit": 2})
    else:
        c["preserveAspect"] = True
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


BUTTON_ART = {id(YELLOW): "UI/Common/Button_Yellow", id(SKY): "UI/Common/Button_Blue",
              id(GREEN): "UI/Common/Button_Green", id(PINK): "UI/Common/Button_Pink",
              id(ORANGE): "UI/Common/Button_Orange"}


def button(name, r, value, color=YELLOW, size=36, text_color=WHITE, children=()):
    return node(name, r, art(BUTTON_ART[id(color)]), {"type": "Button"},
                children=[label("Text", value, size, text_color, rect((0, 4), (0, 0), (0, 0),
                                                                      (1, 1)), outline=2.5)]
                + list(children))


def flag_strip(group_name="Flags"):
    flags = [node("Image_Flag_%03d" % n, fill(), art("UI/Flags/Flag_%03d" % n), active=(n == 1))
             for n in range(1, 17)]
    return node(group_name, fill(), children=flags)


def write(name, tree):
    path = os.path.join(OUT, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


def load_catalogue(name):
    with open(os.path.join(ROOT, "assets", "GameData", name + ".json"), encoding="utf-8") as f:
        return json.load(f)["list"]


def icon_set(set_name, group, entries, colour, extra=()):
    """One image per catalogue entry, named by its sprite_path; the screens show one of them.
    `extra`: (art group, entries) of another catalogue whose images join the same group."""
    icons = []
    for art_group, rows in [(group, entries)] + list(extra):
        for row in rows:
            icons.append(node(row["sprite_path"], fill(4),
                              art("UI/Icon/%s/%s" % (art_group, row["sprite_path"])),
                              active=False))
    return node(set_name, children=[node("Canvas", fill(), children=[
        node(group, fill(), children=icons)])])


# ---------------------------------------------------------------------------------------------

def icon_flags():
    write("Icon_Flags_UIPrefab",
          node("Icon_Flags_UIPrefab", children=[node("Canvas", fill(), children=[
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
            node("Image_PointBase", rect((0, -64), (320, 84), (0.5, 1)), art("UI/Common/PointBase"),
                 children=[node("Icon_Point", rect((44, 2), (56, 56), (0, 0.5)), art("UI/Icon/Icon_Point")),
                           label("Text_Point", "0 p", 40, WHITE, rect((28, 2), (-80, 0), (0, 0), (1, 1)),
                                 outline=2.5)])])]))


def title():
    flags_button = node(
        "Button_Select_Flags", rect((62, 0), (90, 60), (0, 0.5)), image([1, 1, 1, 0]),
        {"type": "Button"},
        children=[nested("Prefab/UI/Icon_Flags_UIPrefab", "Icon_Flags_UIPrefab", fill(6))])
    name_field = node(
        "InputField_Name", rect((56, 0), (-148, -20), (0, 0), (1, 1)), art("UI/Common/InputBase"),
        {"type": "InputField", "characterLimit": 10, "textComponent": "Text",
         "placeholder": "Placeholder"},
        children=[label("Text", "Player", 34, INK, fill(12), align="middleLeft"),
                  label("Placeholder", "Your name", 34, [0.6, 0.62, 0.7, 1], fill(12),
                        align="middleLeft")])
    logo = node("TitleLogo", rect((0, -230), (600, 250), (0.5, 1)), children=[
        node("Image_TitleLogo_001", fill(), art("UI/Title/TitleLogo_001")),
        node("Image_TitleLogo_002", fill(), art("UI/Title/TitleLogo_002"))])
    wins = node("StraightWins", rect((-92, -500), (128, 132), (1, 1)),
                art("UI/Badge/Badge_StraightWins"), children=[
        label("Text_StraightWins", "2", 52, INK, rect((0, 8), (100, 70))),
        node("Image_Wins", rect((0, -62), (120, 46)), art("UI/Badge/Badge_Wins"))])
    bonus = node("Image_Icon_BonusStage", rect((100, -500), (160, 140), (0, 1)),
                 art("UI/Badge/Badge_BonusStage"))
    title_group = node("Title", fill(), children=[
        logo,
        node("Image_Input_Select", rect((0, -380), (520, 96), (0.5, 1)), children=[
            node("Image_Base", fill(), art("UI/Common/Panel"), children=[flags_button, name_field])]),
        wins, bonus,
        button("Button_Start", rect((0, 150), (380, 128), (0.5, 0)), "START", YELLOW, 56),
        button("Button_Change", rect((120, 330), (200, 96), (0, 0)), "COSTUME", SKY, 30),
        button("Button_Option", rect((-120, 330), (200, 96), (1, 0)), "OPTION", GREEN, 30)])
    write("Title_UIPrefab", node("Title_UIPrefab", children=[
        node("Canvas", canvas("camera", 10, 0.5), children=[title_group]),
        node("CanvasBG", canvas("camera", 0, 6))]))


def change_popup():
    tabs = node("Toggle_Change", rect((0, -70), (540, 90), (0.5, 1)),
                {"type": "ToggleGroup", "allowSwitchOff": False}, children=[
        node(name, rect((x, 0), (170, 76)), art("UI/Common/Tab_Off"),
             {"type": "Toggle", "isOn": on, "graphic": "Checkmark", "targetGraphic": "Checkmark",
              # Only the list of the tab that is on takes presses and scrolls.
              "onValueChanged": [{"action": "SetActive",
                                  "target": "../../ScrollViews/%s Scroll View" % caption}]},
             children=[node("Checkmark", fill(), art("UI/Common/Tab_On", colour)),
                       label("Text", caption, 30, INK, rect((0, 4), (0, 0), (0, 0), (1, 1)))])
        for name, x, on, colour, caption in (
            ("Toggle_ChangeMask", -180, True, YELLOW, "Mask"),
            ("Toggle_ChangeTights", 0, False, SKY, "Tights"),
            ("Toggle_ChangeMotion", 180, False, PINK, "Motion"))])

    def scroll(name, active):
        return node(name, rect((0, -20), (-40, -170), (0, 0), (1, 1)),
                    {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport",
                     "horizontal": False, "vertical": True, "movementType": "elastic"},
                    children=[node("Viewport", fill(), {"type": "RectMask2D"}, children=[
                        node("Content", rect((0, 0), (0, 0), (0, 1), (1, 1), pivot=(0.5, 1)),
                             {"type": "GridLayoutGroup", "padding": [14, 14, 14, 14],
                              "cellSize": [150, 170], "spacing": [16, 16],
                              "constraint": "fixedColumnCount", "constraintCount": 3,
                              "childAlignment": "upperCenter"},
                             {"type": "ContentSizeFitter", "verticalFit": "preferred"})])],
                    active=active)
    window = node("Image_Window", rect((0, -40), (600, 600), (0.5, 0), pivot=(0.5, 0)),
                  art("UI/Common/Window"), children=[
        tabs,
        node("ScrollViews", fill(), children=[scroll("Mask Scroll View", True),
                                               scroll("Tights Scroll View", False),
                                               scroll("Motion Scroll View", False)])])
    write("ChangePopup_UIPrefab", node("ChangePopup_UIPrefab", children=[
        node("Canvas", canvas("overlay", 30), children=[
            node("Panel_Change", fill(), children=[
                window,
                button("Button_Return", rect((-84, -130), (130, 80), (1, 1)), "BACK", SKY, 28)])]),
        node("CanvasBG", canvas("camera", 0, 6))]))


def change_button():
    write("Button_Change_UIPrefab", node("Button_Change_UIPrefab", rect((0, 0), (150, 170)),
                                         art("UI/Common/Panel"), {"type": "Button"}, children=[
        nested("Prefab/UI/Icon_Mask_UIPrefab", "Icon_Mask_UIPrefab", rect((0, 14), (130, 130))),
        nested("Prefab/UI/Icon_Tights_UIPrefab", "Icon_Tights_UIPrefab",
               rect((0, 14), (130, 130))),
        nested("Prefab/UI/Icon_Motion_UIPrefab", "Icon_Motion_UIPrefab",
               rect((0, 14), (130, 130))),
        node("Image_CheckBox", rect((-4, -4), (48, 48), (1, 1), pivot=(1, 1)),
             art("UI/Icon/Icon_Check")),
        node("Text_AmountPoint", rect((0, 8), (150, 36), (0.5, 0), pivot=(0.5, 0)),
             text("0", 28, WHITE, "middleCenter", 2.5)),
        node("Image_New", rect((2, -2), (64, 64), (0, 1), pivot=(0, 1)),
             art("UI/Badge/Badge_New"))]))


def with_rect(n, rect_component):
    n["components"] = [rect_component] + n.get("components", [])
    return n


def popup_frame(name, panel, window_children, size=(520, 520), order=40):
    return node(name, children=[node("Canvas", canvas("overlay", order), children=[
        node(panel, fill(), image(DIM, raycast=True), children=[
            node("Image_Window", rect((0, 0), size), art("UI/Common/Window"),
                 children=window_children)])])])


def get_popup():
    write("GetPopup_UIPrefab", popup_frame("GetPopup_UIPrefab", "Panel_Get", [
        label("Text_Title", "NEW ITEM!", 46, ORANGE, rect((0, -56), (480, 70), (0.5, 1)),
              outline=0),
        nested("Prefab/UI/Icon_Mask_UIPrefab", "Icon_Mask_UIPrefab", rect((0, 40), (220, 220))),
        # The popup has two icon sets and looks a motion up in them: its tights set holds the
        # motions' pictures too.
        with_rect(icon_set("Icon_Tights_UIPrefab", "Tights", load_catalogue("BodyMaterialList"),
                           [1, 1, 1, 1], [("Motion", load_catalogue("SlidingList"))]),
                  rect((0, 40), (220, 220))),
        node("Button_Purchase", rect((-110, 70), (200, 90), (0.5, 0)), art("UI/Common/Button_Yellow"),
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
        node("Canvas", fill(), art("UI/Common/Panel"), children=[
            nested("Prefab/UI/Icon_Flags_UIPrefab", "Icon_Flags_UIPrefab",
                   rect((70, 0), (66, 46), (0, 0.5))),
            label("Text_Name_001", "Player", 32, INK, rect((120, 0), (260, 60), (0, 0.5),
                                                         pivot=(0, 0.5)), align="middleLeft"),
            label("Text_ObtainPoint_001", "0", 40, ORANGE,
                  rect((-24, 0), (150, 60), (1, 0.5), pivot=(1, 0.5)), align="middleRight"),
            # A tag over the row's top edge, above the points: white on a deep pink (contrast
            # above 5:1), its letters 22 px tall on a 720 x 1280 phone.
            node("Image_Bonus", rect((-110, 48), (210, 50), (1, 0.5)),
                 art("UI/Common/Button_Pink", color=BADGE),
                 children=[label("Text_Bonus", "BONUS x1.1", 28, WHITE, rect((0, 2), (0, 0), (0, 0),
                                                                            (1, 1)), outline=2)],
                 active=False)])]))


def result():
    rows = []
    ranks = []
    for n in range(1, 6):
        y = -290 - (n - 1) * 110
        rows.append(nested("Prefab/UI/Acquisition_UIPrefab", "Acquisition_UIPrefab_%03d" % n,
                           rect((40, y), (500, 96), (0.5, 1))))
        ranks.append(label("Text_%d" % n, "%d." % n, 44, WHITE, rect((-250, y), (80, 96), (0.5, 1)),
                           outline=3))
    write("Result_UIPrefab", node("Result_UIPrefab", children=[
        node("CanvasBG", canvas("overlay", 15), children=[
            node("Result", fill(), image([0.12, 0.2, 0.42, 0.6]))]),
        node("Canvas", canvas("overlay", 16), children=[node("Result", fill(), children=[
            label("Text_Title", "RESULT", 72, YELLOW, rect((0, -175), (600, 100), (0.5, 1)),
                  outline=6),
            node("Rank", fill(), children=ranks)] + rows + [
            node("Button_Reward", rect((0, 300), (420, 110), (0.5, 0)), art("UI/Common/Button_Pink"),
                 {"type": "Button"}, children=[
                     label("Reward_001", "POINTS x%s" % "1.5", 36, WHITE, outline=2.5),
                     label("Reward_002", "KEEP YOUR STREAK", 30, WHITE, outline=2.5)]),
            button("Button_Title", rect((0, 150), (380, 110), (0.5, 0)), "NEXT", YELLOW, 48)])])]))


def controls_hint():
    """The controls hint of the countdown: a hand presses, drags up, holds while the charge gauge
    fills, lets go (the runner slides) and presses again at once; ControlsHint moves it."""
    gauge = node("Gauge", rect((-20, 100), (200, 26)), art("UI/Common/Slider_Back"), children=[
        node("Fill", rect((0, 0), (-8, -8), (0, 0), (0, 1), (0, 0.5)),
             art("UI/Common/Slider_Fill"))])
    # Fingertips at the top centre of the pointing finger: the pivot sits there.
    tip = (70 / 160, 1 - 14 / 200)
    return node("Hint", rect((-140, 0), (280, 240)), {"type": "ControlsHint"}, children=[
        node("Arrow", rect((-5, 10), (56, 70)), art("UI/Tutorial/Arrow_Up")),
        node("Slide", rect((70, 30), (100, 60)), art("UI/Tutorial/Slide")),
        gauge,
        node("Hand", rect((-60, -10), (96, 120), pivot=tip), art("UI/Tutorial/Hand")),
        node("Hand_Press", rect((-60, -10), (96, 120), pivot=tip), art("UI/Tutorial/Hand_Press"))])


def course_name(y=-190):
    """The course's name on a plate near the top, shown through the countdown (StartUIView)."""
    return node("CourseName", rect((0, y), (560, 96), (0.5, 1)), art("UI/Common/PointBase"),
                children=[label("Text_CourseName", "", 44, WHITE, rect((0, 2), (520, 80)),
                                outline=3)])


def start():
    numbers = [node("Image_Number_%03d" % n, rect((0, 80), (360, 360)),
                    art("UI/Countdown/Number_%03d" % n)) for n in (1, 2, 3)]
    tutorial = node("Image_Tutorial", rect((0, 50), (580, 260), (0.5, 0), pivot=(0.5, 0)),
                    art("UI/Common/Panel"), children=[
        controls_hint(),
        label("Text", "Drag to run.\nFull charge?\nLet go to slide,\nthen press again!", 26, INK,
              rect((140, 0), (270, 220)))])
    write("Start_UIPrefab", node("Start_UIPrefab", children=[
        node("Canvas", canvas("overlay", 25), children=[
            course_name(),
            node("Start", fill(), children=numbers + [
                node("Image_Start", rect((0, 80), (620, 290)), art("UI/Countdown/Start"))])]),
        node("TutorialPopup_UIPrefab", canvas("overlay", 24), children=[tutorial])]))


def race_hud():
    """The race HUD: the place among the racers, the coins picked up, a progress bar from the
    start to the goal along the top, and the pause button in the top right corner under the
    coins. RaceHudUIView fills it in."""
    bar = node("Progress", rect((-20, -24), (520, 20), (0.5, 1)), art("UI/Common/Slider_Back"),
               children=[
        node("Fill", rect((0, 0), (-8, -8), (0, 0), (0, 1), (0, 0.5)), art("UI/Common/Slider_Fill")),
        node("Marker", rect((0, 0), (34, 34), (0, 0.5)), art("UI/Hud/Marker")),
        node("Goal", rect((30, 8), (48, 48), (1, 0.5)), art("UI/Hud/Goal"))])
    place = node("Place", rect((20, -56), (270, 100), (0, 1), pivot=(0, 1)), children=[
        # The place ends where "/ 5" begins, however wide it is; "/ 5" is 40 (its digits 31 px
        # tall on a 720 x 1280 phone), white with a dark outline over any scenery.
        label("Text_Place", "1st", 64, WHITE, rect((0, 0), (150, 100), (0, 0.5), pivot=(0, 0.5)),
              outline=3, align="middleRight"),
        label("Text_Racers", "/ 5", 40, WHITE, rect((164, -10), (110, 70), (0, 0.5), pivot=(0, 0.5)),
              outline=3, align="middleLeft")])
    coins = node("Coins", rect((-20, -56), (200, 100), (1, 1), pivot=(1, 1)), children=[
        node("Image_Coin", rect((-150, 0), (56, 56), (1, 0.5)), art("UI/Hud/Coin")),
        label("Text_Coin", "0", 50, WHITE, rect((0, 0), (112, 100), (1, 0.5), pivot=(1, 0.5)),
              outline=3, align="middleRight")])
    # Two bars on a round button: the sign every player reads as "pause".
    pause = node("Button_Pause", rect((-24, -170), (96, 96), (1, 1), pivot=(1, 1)),
                 art("UI/Common/Button_Round_Blue"), {"type": "Button"}, children=[
        node("Bar_Left", rect((-12, 4), (14, 40)), image(WHITE)),
        node("Bar_Right", rect((12, 4), (14, 40)), image(WHITE))])
    write("RaceHud_UIPrefab", node("RaceHud_UIPrefab", children=[
        node("Canvas", canvas("overlay", 20), children=[bar, place, coins, pause])]))


def pause_popup():
    """The pause panel over a race: resume, or give up (the race ends in last place)."""
    write("PausePopup_UIPrefab", popup_frame("PausePopup_UIPrefab", "Panel_Pause", [
        label("Text_Title", "PAUSED", 56, INK, rect((0, -70), (440, 80), (0.5, 1))),
        button("Button_Resume", rect((0, 20), (380, 110)), "RESUME", GREEN, 44),
        button("Button_GiveUp", rect((0, 80), (380, 96), (0.5, 0)), "GIVE UP", PINK, 36)],
        size=(520, 480), order=45))


def banner(name, sprite, extra=()):
    return node(name, children=[node("Canvas", canvas("overlay", 26), children=[
        node("Banner", rect((0, 160), (640, 200)), art(sprite))] + list(extra))])


def bonus_stage():
    write("BonusStage_Start_UIPrefab", banner("BonusStage_Start_UIPrefab", "UI/Banner/Banner_BonusStage",
                                              [course_name()]))
    write("BonusStage_Finish_UIPrefab", banner("BonusStage_Finish_UIPrefab", "UI/Banner/Banner_Finish"))
    write("BonusStage_CountDown_UIPrefab", node("BonusStage_CountDown_UIPrefab", children=[
        node("Canvas", canvas("overlay", 24), children=[
            node("Countdown", rect((0, -130), (240, 160), (0.5, 1)), art("UI/Common/PointBase"), children=[
                # White on the navy plate: its letters 24 px tall on a 720 x 1280 phone.
                label("Text_Label", "TIME", 32, WHITE, rect((0, 46), (200, 40))),
                label("Text_Count", "30", 80, ORANGE, rect((0, -10), (200, 96)))])])]))


def goal_touch():
    # The banner sits low, over the runner's legs: the place and the name plate above the runner's
    # head stay clear of it at 9:16 and 16:9 alike.
    write("GoalTouch_UIPrefab", node("GoalTouch_UIPrefab", children=[
        node("Canvas", canvas("overlay", 22), {"type": "PressGesture"}, {"type": "GoalUIComponent"},
             children=[node("Image_Goal", rect((0, 280), (640, 200), (0.5, 0)),
                            art("UI/Banner/Banner_Goal")),
                       label("Text_Tap", "TAP TO CONTINUE", 34, WHITE,
                             rect((0, 110), (600, 60), (0.5, 0)), outline=3)])]))


def evaluation():
    write("Victory_UIPrefab", node("Victory_UIPrefab", children=[
        node("Canvas", canvas("overlay", 22), children=[
            node("Image_Banner", rect((0, -220), (640, 200), (0.5, 1)),
                 art("UI/Banner/Banner_Victory"))])]))
    write("Defeat_UIPrefab", node("Defeat_UIPrefab", children=[
        node("Canvas", canvas("overlay", 22), children=[
            node("Image_Banner", rect((0, -220), (640, 200), (0.5, 1)),
                 art("UI/Banner/Banner_Defeat"))])]))


# The matching screen's pedestal slots (camera space: x right, y up, z ahead), by the number of
# racers on it, and the lens it is seen through: 60 degrees tall (36 across on a 9:16 phone).
PEDESTAL_SLOTS = {
    1: [(0, -0.223, 5.687)],
    2: [(-0.611, -0.223, 5.687), (0.491, -0.223, 5.687)],
    3: [(0, -0.223, 5.687), (0.777, 0.265, 6.389), (-0.582, 0.265, 6.389)],
    4: [(-0.876, -0.223, 5.687), (0.347, -0.223, 5.687), (-0.217, 0.265, 6.389),
        (1.143, 0.265, 6.389)],
    5: [(-0.611, -0.223, 5.687), (0.491, -0.223, 5.687), (-1.39, 0.29, 6.37), (0, 0.29, 6.37),
        (1.39, 0.29, 6.37)],
}
MATCHING_TAN_UP = math.tan(math.radians(30))
MATCHING_TAN_ACROSS = MATCHING_TAN_UP * 9 / 16


def pedestal_disc(name, slot):
    """A disc under a racer's feet, where the matching lens shows them on the far layer."""
    x, y, z = slot
    at = (round(x / z / MATCHING_TAN_ACROSS * 320, 1), round(y / z / MATCHING_TAN_UP * 568 - 6, 1))
    width = round(0.8 / z / MATCHING_TAN_ACROSS * 320, 1)
    return node(name, rect(at, (width, round(width * 0.3, 1))),
                art("UI/Common/Button_Round_Blue", [1, 1, 1, 0.9]))


def loading():
    pedestals = []
    for n in range(1, 6):
        # The back row first: the far layer draws in order.
        order = sorted(range(n), key=lambda i: -PEDESTAL_SLOTS[n][i][2])
        discs = [pedestal_disc("Disc_%d" % (i + 1), PEDESTAL_SLOTS[n][i]) for i in order]
        pedestals.append(node("Chara%d" % n, fill(), children=discs, active=(n == 1)))
    slider = node("Slider", rect((0, 130), (460, 34), (0.5, 0)),
                  {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0,
                   "interactable": False, "fillRect": "Fill Area/Fill"}, children=[
        node("Background", fill(), art("UI/Common/Slider_Back")),
        node("Fill Area", fill(3), children=[
            node("Fill", rect((0, 0), (0, 0), (0, 0), (0, 1)), art("UI/Common/Slider_Fill"))])])
    write("Loading_UIPrefab", node("Loading_UIPrefab", children=[
        node("Canvas", canvas("camera", 10, 0.5), children=[node("Loading", fill(), children=[
            # Under the racers' feet and name plates, so no head hides behind it.
            node("Text_matching", rect((0, 290), (560, 175), (0.5, 0)),
                 art("UI/Banner/Banner_Matching")),
            node("Text_OK", rect((0, 290), (560, 175), (0.5, 0)), art("UI/Banner/Banner_Ready")),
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
                          art("UI/Flags/Flag_%03d" % n), {"type": "Button"}, children=[
            node("Image_CheckBox", rect((4, 4), (44, 44), (1, 0)), art("UI/Icon/Icon_Check"),
                 active=False)]))
    write("SelectFlagsPopup_UIPrefab", popup_frame("SelectFlagsPopup_UIPrefab", "Panel_SelectFlags", [
        label("Text_Title", "CHOOSE YOUR FLAG", 36, INK, rect((0, -50), (480, 60), (0.5, 1)))]
        + flags, size=(540, 560)))


def option():
    def switch(name, caption, y):
        return node(name, rect((0, y), (420, 96)), art("UI/Common/Panel"),
                    {"type": "Toggle", "isOn": True, "graphic": "Checkmark/On",
                     "offGraphic": "Checkmark/Off"}, children=[
            label("Text", caption, 34, INK, rect((24, 0), (240, 80), (0, 0.5), pivot=(0, 0.5)),
                  align="middleLeft"),
            node("Checkmark", rect((-70, 0), (112, 59), (1, 0.5)), children=[
                node("On", fill(), art("UI/Common/Switch_On")),
                node("Off", fill(), art("UI/Common/Switch_Off"))])])
    write("OptionPopup_UIPrefab", node("OptionPopup_UIPrefab", children=[
        node("Canvas", canvas("overlay", 40), children=[
            node("Panel_Option", fill(), image(DIM, raycast=True), children=[
                node("Image_Window", rect((0, 40), (520, 440)), art("UI/Common/Window"), children=[
                    label("Text_Title", "OPTION", 48, INK, rect((0, -56), (400, 70), (0.5, 1))),
                    switch("Toggle_Se_Switch", "Sound", 20),
                    switch("Toggle_Vibration_Switch", "Vibration", -100)]),
                button("Button_Return", rect((0, -250), (260, 96)), "BACK", SKY, 34)])])]))


def main():
    """make_ui_templates.py [assets folder]: the templates go below the folder given (default:
    the checkout's assets/); the catalogues are always read from the checkout."""
    global OUT
    if len(sys.argv) > 1:
        OUT = os.path.join(sys.argv[1], "Prefab", "UI")
    os.makedirs(OUT, exist_ok=True)
    for build in (icon_flags, icon_costumes, point_window, title, change_popup, change_button,
                  get_popup, review_popup, acquisition_row, result, start, race_hud, bonus_stage,
                  goal_touch, evaluation, loading, select_flags, option, pause_popup):
        build()
    return 0


if __name__ == "__main__":
    sys.exit(main())
