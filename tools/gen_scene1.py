# Writes scenes/Scene_1.json: the level scene with both campaigns' levels,
# their routes, the carts and the UI. Run: python3 tools/gen_scene1.py > scenes/Scene_1.json
import json, math

DELIVERY = [(-570, 580.9, -90), (-552.86, 458.8, 180), (-552.63, 638.9, 180), (15.54, -28.64, 0),
            (-835.65, 480.12, 180), (-500.9, 468.46, -90), (-721.2, 507.8, -90), (-644.59, 294.01, 90),
            (-705.56, 651.1, 180), (-512.76, 307.88, -90)]
PARKING = [(-596.6, 308.3, -90), (-565.46, 432.12, 180), (-503.19, 482.06, -90), (-593, 373.2, -90),
           (-839.5, 474.63, 180), (-123.46, 273.82, 180), (-565.42, 634.41, 180), (-512.7, 586.93, -90),
           (-579.51, 160.21, 90), (-744.02, 229.71, 90), (-123.46, 273.82, 180), (-503.19, 482.06, -90),
           (-593, 373.2, -90), (-512.7, 586.93, -90), (-579.51, 160.21, 90), (-565.42, 634.41, 180),
           (-839.5, 474.63, 180), (-743.81, 229.52, 90), (-565.46, 432.12, 180), (-579.86, 160.33, 90)]
Y = -0.273
CARTS = 7

def r(v):
    return round(v, 3)

def frame(x, z, h):
    a = math.radians(h)
    f = (math.sin(a), math.cos(a))
    rt = (math.cos(a), -math.sin(a))
    def at(fwd, side=0.0, y=Y):
        return [r(x + f[0] * fwd + rt[0] * side), r(y), r(z + f[1] * fwd + rt[1] * side)]
    return at

def ui(anchor, offset, size, layer=0):
    return {"type": "UiRect", "anchor": anchor, "offset": offset, "size": size, "layer": layer}

def label(text, size=28, color=None, bold=False):
    c = {"type": "TextLabel", "text": text, "size": size, "bold": bold}
    if color: c["color"] = color
    return c

def pic(color, texture=None, corner=0):
    c = {"type": "Picture", "color": color, "corner": corner}
    if texture: c["texture"] = texture
    return c

def bind(target, call, arg=None):
    b = {"target": target, "call": call}
    if arg is not None: b["arg"] = arg
    return b

def button(name, anchor, offset, size, icon, click=None, press=None, release=None, text=None, color=None, active=True):
    comps = [ui(anchor, offset, size, 2), pic(color or [0.12, 0.16, 0.3, 0.85], None, 18)]
    pb = {"type": "PushButton"}
    if click: pb["onClick"] = click
    if press: pb["onPress"] = press
    if release: pb["onRelease"] = release
    comps.append(pb)
    children = []
    if icon:
        s = min(size) * 0.7
        children.append({"name": "Icon", "components": [ui([0.5, 0.5], [0, 0] if not text else [-size[0] / 2 + s / 2 + 8, 0], [s, s], 3), pic([1, 1, 1, 1], icon)]})
    if text:
        children.append({"name": "Label", "components": [ui([0.5, 0.5], [s / 2 if icon else 0, 0] if icon else [0, 0], [size[0] - 20, size[1]], 3), label(text, 26, bold=True)]})
    o = {"name": name, "components": comps, "children": children}
    if not active: o["active"] = False
    return o

LM = "/LevelManager"

# ---------------------------------------------------------------- assets
textures = {n: {"generator": n} for n in ["road", "sign", "glow", "white", "fabric", "fur", "wood", "metal", "giftwrap"]}
textures["snow"] = {"generator": "snow", "repeat": 60}
for i in range(6):
    textures["kid%d" % i] = {"generator": "kid%d" % i}
for n in ["race", "brake", "pause", "resume", "sound", "mute", "camera", "phone", "answer", "decline", "restart",
          "home", "next", "video", "coin", "left", "right", "arrow", "gift", "star"]:
    textures["icon_" + n] = {"generator": n}

materials = {
    "Ground": {"color": [0.93, 0.95, 1.0], "texture": "snow"},
    "Sleigh": {"color": [0.78, 0.08, 0.1], "texture": "wood"},
    "GoldTrim": {"color": [0.95, 0.75, 0.2], "texture": "metal"},
    "Jeep": {"color": [0.2, 0.45, 0.25], "texture": "metal"},
    "Carriage": {"color": [0.35, 0.2, 0.5], "texture": "wood"},
    "Rocket": {"color": [0.75, 0.8, 0.9], "texture": "metal"},
    "Deer": {"color": [0.55, 0.36, 0.2], "texture": "fur"},
    "Dust": {"color": [1, 1, 1, 0.6]},
    "BrakeLamp": {"color": [1, 0.1, 0.1], "emissive": True},
    "SantaSuit": {"color": [0.85, 0.05, 0.05], "texture": "fabric"},
    "SantaBeard": {"color": [1, 1, 1], "texture": "fur"},
    "KidCoat": {"color": [0.2, 0.45, 0.9], "texture": "fabric"},
    "Skin": {"color": [0.98, 0.8, 0.66]},
    "Checkpoint": {"color": [1.0, 0.85, 0.1, 0.55], "emissive": True},
    "DeliveryZone": {"color": [0.2, 1.0, 0.35, 0.5], "emissive": True},
    "RouteSign": {"color": [1, 1, 1], "texture": "sign", "emissive": True},
    "GroundArrow": {"color": [1, 0.9, 0.2], "texture": "icon_arrow", "emissive": True},
    "GuideArrow": {"color": [1, 0.55, 0.1], "emissive": True},
    "Beacon": {"color": [1, 0.95, 0.6, 0.8], "texture": "glow", "emissive": True},
    "Sparkle": {"color": [1, 0.95, 0.5], "texture": "glow", "emissive": True},
    "Bulb": {"color": [1, 0.85, 0.3], "emissive": True},
    "Wire": {"color": [0.15, 0.3, 0.15]},
    "KidPhoto": {"color": [1, 1, 1], "texture": "kid0"},
}
sounds = {"jingle": {"synth": "jingle", "seconds": 4}, "music": {"synth": "music", "seconds": 16},
          "ring": {"synth": "ring", "seconds": 2}}

# ---------------------------------------------------------------- prefabs
prefabs = {
    "Checkpoint": {"name": "Checkpoint", "components": [
        {"type": "BoxVolume", "trigger": True, "center": [0, 2, 0], "size": [10, 5, 10]},
        {"type": "PointCollission"},
        {"type": "MeshView", "shape": "cylinder", "size": [10, 0.3, 10], "material": "Checkpoint"}]},
    "Kid": {"name": "Kid", "components": [{"type": "AnimationController", "style": "walk"}], "children": [
        {"name": "Body", "position": [0, 0.45, 0], "components": [{"type": "MeshView", "shape": "box", "size": [0.5, 0.7, 0.35], "material": "KidCoat"}]},
        {"name": "Head", "position": [0, 1.0, 0], "components": [{"type": "MeshView", "shape": "sphere", "size": [0.35, 0.35, 0.35], "material": "Skin"}]}]},
    "Animal": {"name": "Animal", "components": [
        {"type": "AnimationController", "style": "deer"}, {"type": "DeerAnimONOFF", "Dust": "./Dust"}], "children": [
        {"name": "Body", "position": [0, 0.9, 0], "components": [{"type": "MeshView", "shape": "box", "size": [0.5, 0.6, 1.3], "material": "Deer"}]},
        {"name": "Head", "position": [0, 1.5, 0.7], "components": [{"type": "MeshView", "shape": "box", "size": [0.3, 0.35, 0.45], "material": "Deer"}]},
        {"name": "Dust", "position": [0, 0.1, -0.4], "components": [{"type": "MeshView", "shape": "sphere", "size": [0.8, 0.3, 0.8], "material": "Dust"}]}]},
}

objects = []
objects.append({"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "LightSource", "kind": "directional", "color": [0.75, 0.8, 1.0], "intensity": 0.8}]})
objects.append({"name": "Ground", "position": [-400, -0.4, 300], "components": [
    {"type": "GroundPlane"}, {"type": "MeshView", "shape": "plane", "size": [2000, 1, 2000], "material": "Ground"}]})
objects.append({"name": "MainCamera", "position": [0, 5, -10], "components": [
    {"type": "ViewCamera", "fieldOfView": 60, "priority": 0}, {"type": "ChaseCamera"}]})

# ---------------------------------------------------------------- carts
cart_looks = [("Sleigh", 2), ("Sleigh", 4), ("GoldTrim", 2), ("Sleigh", 1), ("Jeep", 0), ("Carriage", 2), ("Rocket", 0)]
carts = []
animals = []
for i, (mat, n) in enumerate(cart_looks):
    ch = [{"name": "Body", "position": [0, 0.6, 0], "components": [{"type": "MeshView", "shape": "box", "size": [1.8, 0.9, 3.2], "material": mat}]},
          {"name": "Seat", "position": [0, 1.2, -0.6], "components": [{"type": "MeshView", "shape": "box", "size": [1.6, 0.6, 1.2], "material": "GoldTrim"}]},
          {"name": "BrakeLight", "position": [0, 0.8, -1.65], "components": [
              {"type": "LightSource", "enabled": False, "kind": "point", "color": [1, 0.1, 0.1], "intensity": 2, "range": 6},
              {"type": "MeshView", "shape": "box", "size": [1.2, 0.15, 0.1], "material": "BrakeLamp"}]}]
    for a in range(n):
        row, side = divmod(a, 2)
        x = 0 if n == 1 else (-0.6 if side == 0 else 0.6)
        ch.append({"name": "Animal%d" % a, "prefab": "Animal", "position": [x, 0, 2.6 + 1.8 * row]})
        animals.append("/Carts/Cart%d/Animal%d" % (i, a))
    carts.append({"name": "Cart%d" % i, "tag": "Player", "active": False, "position": [-570, Y, 580.9], "rotation": [0, -90, 0],
                  "components": [{"type": "BoxVolume", "center": [0, 0.6, 0.5], "size": [2, 1.2, 4.4]},
                                 {"type": "Body", "mass": 400},
                                 {"type": "Vehicle"}],
                  "children": ch})
objects.append({"name": "Carts", "children": carts})
CART_PATHS = ["/Carts/Cart%d" % i for i in range(CARTS)]

# ---------------------------------------------------------------- delivery and parking content
d_levels, p_levels, routes, quads, beacons, arrows = [], [], [], [], [], []
d_level_paths, p_level_paths = [None], [None]
d_route_paths, p_route_paths = [None], [None]
d_quad_paths, p_quad_paths = [None], [None]

def route(name, at, mode):
    cps = []
    for c in range(3):
        o = {"name": "CP%d" % c, "prefab": "Checkpoint", "position": at(25 * (c + 1))}
        if c > 0: o["active"] = False
        cps.append(o)
    delivery = {"name": "Delivery", "position": at(100), "components": [
        {"type": "BoxVolume", "trigger": True, "center": [0, 2, 0], "size": [12, 5, 12]},
        {"type": "TriggerPathComplete", "Boy": "../Kid", "Carts": CART_PATHS},
        {"type": "MeshView", "shape": "cylinder", "size": [12, 0.3, 12], "material": "DeliveryZone"}]}
    kid = {"name": "Kid", "prefab": "Kid", "position": at(100, 8)}
    sign = {"name": "Sign", "position": at(100, -8, 3.0), "components": [
        {"type": "MeshView", "shape": "box", "size": [6, 1.5, 0.2], "material": "RouteSign"}]}
    return {"name": name, "active": False, "components": [
        {"type": "PointCollection", "Points": ["./CP0", "./CP1", "./CP2"], "Sign1": "RouteSign"}],
        "children": cps + [delivery, kid, sign]}

for k in range(1, 21):
    x, z, h = DELIVERY[(k - 1) % 10]
    at = frame(x, z, h)
    d_levels.append({"name": "Level%d" % k, "active": False, "components": [
        {"type": "LevelPlayScript", "MapCamera": "./MapCamera", "LevelComplete": "/Beacons/Delivery%d" % k}],
        "children": [{"name": "MapCamera", "position": at(40, 0, 70), "rotation": [70, h, 0],
                      "components": [{"type": "ViewCamera", "fieldOfView": 50, "priority": 5}]}]})
    d_level_paths.append("/DeliveryLevels/Level%d" % k)
    routes.append(route("DeliveryRoute%d" % k, at, 1))
    d_route_paths.append("/DeliveryRoute%d" % k)
    quads.append({"name": "Delivery%d" % k, "active": False, "position": at(7, 0, -0.25), "rotation": [0, h, 0],
                  "components": [{"type": "MeshView", "shape": "plane", "size": [2.5, 1, 3.5], "material": "GroundArrow"}]})
    d_quad_paths.append("/GroundArrows/Delivery%d" % k)
    beacons.append({"name": "Delivery%d" % k, "active": False, "position": at(100, 0, 8),
                    "components": [{"type": "MeshView", "shape": "cylinder", "size": [1.5, 14, 1.5], "material": "Beacon"},
                                   {"type": "LightSource", "kind": "point", "color": [1, 0.9, 0.5], "intensity": 3, "range": 25}]})
    arrows.append({"name": "Arrow%d" % k, "active": False, "position": at(6, 0, 3.5),
                   "components": [{"type": "ArrowRotation"}],
                   "children": [{"name": "Shaft", "components": [{"type": "MeshView", "shape": "box", "size": [0.35, 0.35, 1.6], "material": "GuideArrow"}]},
                                {"name": "Tip", "position": [0, 0, 1.0], "rotation": [90, 0, 0], "components": [{"type": "MeshView", "shape": "cone", "size": [0.8, 0.7, 0.8], "material": "GuideArrow"}]}]})

for k in range(1, 21):
    x, z, h = PARKING[k - 1]
    at = frame(x, z, h)
    p_levels.append({"name": "Level%d" % k, "active": False, "position": at(0, 4.5), "components": [
        {"type": "SantaMove", "Santa": "./Santa", "Deja": "./Santa", "GamePlayPanel": "/Canvas/GamePlayPanel",
         "EffectPanel": "./Sparkle", "Carts": CART_PATHS}],
        "children": [
            {"name": "Santa", "components": [{"type": "AnimationController", "style": "walk"}, {"type": "SkinnedFigure"}], "children": [
                {"name": "Body", "position": [0, 0.7, 0], "components": [{"type": "MeshView", "shape": "box", "size": [0.8, 1.0, 0.6], "material": "SantaSuit"}]},
                {"name": "Beard", "position": [0, 1.35, 0.2], "components": [{"type": "MeshView", "shape": "sphere", "size": [0.45, 0.4, 0.3], "material": "SantaBeard"}]},
                {"name": "Hat", "position": [0, 1.75, 0], "components": [{"type": "MeshView", "shape": "cone", "size": [0.5, 0.5, 0.5], "material": "SantaSuit"}]}]},
            {"name": "Sparkle", "active": False, "position": [0, 1.5, 0], "components": [
                {"type": "MeshView", "shape": "sphere", "size": [2.5, 2.5, 2.5], "material": "Sparkle"},
                {"type": "LightSource", "kind": "point", "color": [1, 0.9, 0.5], "intensity": 2, "range": 8}]}]})
    p_level_paths.append("/ParkingLevels/Level%d" % k)
    routes.append(route("ParkingRoute%d" % k, at, 2))
    p_route_paths.append("/ParkingRoute%d" % k)
    quads.append({"name": "Parking%d" % k, "active": False, "position": at(7, 0, -0.25), "rotation": [0, h, 0],
                  "components": [{"type": "MeshView", "shape": "plane", "size": [2.5, 1, 3.5], "material": "GroundArrow"}]})
    p_quad_paths.append("/GroundArrows/Parking%d" % k)

objects.append({"name": "DeliveryLevels", "children": d_levels})
objects.append({"name": "ParkingLevels", "children": p_levels})
objects.extend(routes)
objects.append({"name": "GroundArrows", "children": quads})
objects.append({"name": "Beacons", "children": beacons})
objects.append({"name": "GuideArrows", "components": [{"type": "ArrowDirection", "Arrows": [None] + ["./Arrow%d" % k for k in range(1, 21)]}],
                "children": arrows})
objects.append({"name": "Placement", "components": [{"type": "SantaPosition"}]})

# A string of festive lights along the first delivery street.
at1 = frame(*DELIVERY[0])
bulbs = [{"name": "Bulb%d" % i, "active": False, "position": at1(10 + 3 * i, -7, 3.2),
          "components": [{"type": "MeshView", "shape": "sphere", "size": [0.35, 0.35, 0.35], "material": "Bulb"}]} for i in range(12)]
objects.append({"name": "FestiveLights", "components": [{"type": "LightPanal", "LightsChili": ["./Bulb%d" % i for i in range(12)]}],
                "children": bulbs})

objects.append({"name": "Sound", "children": [
    {"name": "JingleBell", "active": False, "components": [{"type": "SoundSource", "clip": "jingle", "loop": True}]},
    {"name": "BgSound", "components": [{"type": "SoundSource", "clip": "music", "loop": True, "volume": 0.6}]}]})
objects.append({"name": "Ads", "components": [{"type": "RewardedAdsScript", "rewardToGive": 1}]})

# ---------------------------------------------------------------- UI on the 1280x720 canvas
C = "/Canvas"
def panel(name, size, children, active=False, color=None, layer=4, offset=(0, 0)):
    o = {"name": name, "components": [ui([0.5, 0.5], list(offset), size, layer), pic(color or [0.05, 0.08, 0.2, 0.88], None, 24)],
         "children": children}
    if not active: o["active"] = False
    return o

gameplay = {"name": "GamePlayPanel", "active": False, "components": [ui([0.5, 0.5], [0, 0], [1280, 720], 1), {"type": "CartPedals"}],
            "children": [
    button("Race", [1, 0], [-110, 110], [150, 150], "icon_race",
           press=[bind(C + "/GamePlayPanel", "pressRace"), bind(LM, "RaceDown")],
           release=[bind(C + "/GamePlayPanel", "releaseRace"), bind(LM, "RaceUp")], color=[0.1, 0.55, 0.2, 0.85]),
    button("Brake", [1, 0], [-280, 90], [120, 120], "icon_brake",
           press=[bind(C + "/GamePlayPanel", "pressBrake"), bind(LM, "BrakeDown")],
           release=[bind(C + "/GamePlayPanel", "releaseBrake"), bind(LM, "BrakeUp")], color=[0.7, 0.12, 0.12, 0.85]),
    button("Left", [0, 0], [100, 100], [130, 130], "icon_left",
           press=[bind(C + "/GamePlayPanel", "pressLeft")], release=[bind(C + "/GamePlayPanel", "releaseLeft")]),
    button("Right", [0, 0], [250, 100], [130, 130], "icon_right",
           press=[bind(C + "/GamePlayPanel", "pressRight")], release=[bind(C + "/GamePlayPanel", "releaseRight")]),
    button("Pause", [0, 1], [60, -60], [80, 80], "icon_pause", click=[bind(LM, "Pause")]),
    button("Camera", [0, 1], [160, -60], [80, 80], "icon_camera", click=[bind(LM, "Camera")]),
]}

call_panel = panel("CallPanel", [620, 380], [
    {"name": "KidPhoto", "components": [ui([0.5, 1], [0, -110], [150, 150], 5), {"type": "MeshView", "shape": "plane", "size": [1, 1, 1], "material": "KidPhoto"}]},
    {"name": "PhoneA", "active": False, "components": [ui([0, 1], [70, -70], [80, 80], 5), pic([1, 1, 1, 1], "icon_phone")]},
    {"name": "PhoneB", "active": False, "components": [ui([0, 1], [70, -70], [80, 80], 5), pic([0.6, 1, 0.6, 1], "icon_phone")]},
    {"name": "Caption", "components": [ui([0.5, 0.5], [0, -30], [580, 50], 5), label("", 34, [1, 1, 1, 1], True)]},
    button("Answer", [0.5, 0], [-130, 70], [200, 80], "icon_answer", click=[bind(LM, "RecieveCall")], text="ANSWER", color=[0.1, 0.6, 0.2, 0.95]),
    button("Decline", [0.5, 0], [130, 70], [200, 80], "icon_decline", click=[bind(LM, "BusyCall")], text="BUSY", color=[0.75, 0.12, 0.12, 0.95]),
], layer=6)
call_panel["components"].append({"type": "PhoneRing", "Call1": "./PhoneA", "Call2": "./PhoneB"})

promo = "market://details?id=com.santacart.snowracer"
pause_panel = panel("PausePanel", [520, 440], [
    {"name": "Title", "components": [ui([0.5, 1], [0, -50], [480, 60], 7), label("PAUSED", 44, bold=True)]},
    button("Resume", [0.5, 0.5], [0, 60], [300, 70], "icon_resume", click=[bind(LM, "Resume")], text="RESUME"),
    button("Restart", [0.5, 0.5], [0, -20], [300, 70], "icon_restart", click=[bind(LM, "Restart")], text="RESTART"),
    button("Menu", [0.5, 0.5], [0, -100], [300, 70], "icon_home", click=[bind(LM, "MainMenu")], text="MENU"),
    button("Skip", [0.5, 0], [-120, 45], [200, 60], "icon_coin", click=[bind(LM, "SkipLevel")], text="SKIP 100"),
    button("MoreGames", [0.5, 0], [120, 45], [200, 60], "icon_star", click=[bind(LM, "InHouseAd", promo)], text="MORE"),
], layer=8)

complete_panel = panel("CompletePanel", [620, 500], [
    {"name": "Title", "components": [ui([0.5, 1], [0, -50], [560, 60], 7), label("LEVEL COMPLETE", 44, [1, 0.85, 0.2, 1], True)]},
    {"name": "LevelRewardCaption", "components": [ui([0.5, 0.5], [-120, 110], [260, 44], 7), label("LEVEL REWARD", 26)]},
    {"name": "LevelReward", "components": [ui([0.5, 0.5], [140, 110], [200, 44], 7), label("0", 30, bold=True)]},
    {"name": "TimeRewardCaption", "components": [ui([0.5, 0.5], [-120, 60], [260, 44], 7), label("TIME REWARD", 26)]},
    {"name": "TimeReward", "components": [ui([0.5, 0.5], [140, 60], [200, 44], 7), label("0", 30, bold=True)]},
    {"name": "TotalRewardCaption", "components": [ui([0.5, 0.5], [-120, 10], [260, 44], 7), label("TOTAL", 28, bold=True)]},
    {"name": "TotalReward", "components": [ui([0.5, 0.5], [140, 10], [200, 44], 7), label("0", 34, [1, 0.85, 0.2, 1], True)]},
    button("Video", [0.5, 0.5], [0, -70], [320, 70], "icon_video",
           click=[bind(LM, "RewardedVedio"), bind("/Ads", "ShowRewardedVideo", 2)], text="+100 VIDEO", color=[0.55, 0.2, 0.7, 0.95]),
    button("Restart", [0.5, 0], [-190, 60], [160, 70], "icon_restart", click=[bind(LM, "Restart")]),
    button("Menu", [0.5, 0], [0, 60], [160, 70], "icon_home", click=[bind(LM, "MainMenu")]),
    button("Next", [0.5, 0], [190, 60], [160, 70], "icon_next", click=[bind(LM, "Next")], color=[0.1, 0.55, 0.2, 0.95]),
], layer=8)

over_panel = panel("OverPanel", [560, 400], [
    {"name": "Title", "components": [ui([0.5, 1], [0, -50], [500, 60], 7), label("TIME UP!", 48, [1, 0.4, 0.3, 1], True)]},
    button("Restart", [0.5, 0.5], [0, 20], [300, 70], "icon_restart", click=[bind(LM, "Restart")], text="RETRY"),
    button("Menu", [0.5, 0.5], [0, -60], [300, 70], "icon_home", click=[bind(LM, "MainMenu")], text="MENU"),
    button("Skip", [0.5, 0], [0, 50], [300, 60], "icon_coin", click=[bind(LM, "SkipLevel")], text="SKIP 100"),
], layer=8)

canvas = {"name": "Canvas", "components": [ui([0.5, 0.5], [0, 0], [1280, 720], 0)], "children": [
    gameplay,
    button("SoundOn", [1, 1], [-60, -60], [80, 80], "icon_sound", click=[bind(LM, "SoundOnButton")]),
    button("SoundOff", [1, 1], [-60, -60], [80, 80], "icon_mute", click=[bind(LM, "SoundOffButton")], active=False),
    {"name": "TimeObj", "active": False, "components": [ui([0.5, 1], [0, -50], [220, 70], 3), pic([0.05, 0.08, 0.2, 0.8], None, 16)],
     "children": [{"name": "Value", "components": [ui([0.5, 0.5], [0, 0], [200, 60], 4), label("", 40, [1, 1, 1, 1], True)]}]},
    {"name": "Timer", "active": False, "components": [{"type": "GameTime", "TimeR": C + "/TimeObj/Value", "Seconds": 150}]},
    panel("CameraPanel", [260, 60], [
        {"name": "Caption", "components": [ui([0.5, 0.5], [0, 0], [240, 50], 4), label("CAMERA", 24)]}], layer=3, offset=(0, 280)),
    button("CameraView", [0.5, 1], [-180, -120], [70, 70], "icon_camera", click=[bind("/MainCamera", "NextView")], active=False),
    button("CameraMap", [0.5, 1], [180, -120], [70, 70], "icon_arrow", click=[bind("/MainCamera", "NextView")], active=False),
    call_panel,
    pause_panel,
    complete_panel,
    over_panel,
    {"name": "EnoughCoin", "active": False, "components": [ui([0.5, 0.5], [0, -250], [560, 70], 9), pic([0.6, 0.1, 0.1, 0.9], None, 16)],
     "children": [{"name": "Text", "components": [ui([0.5, 0.5], [0, 0], [540, 60], 10), label("NOT ENOUGH COINS", 32, bold=True)]}]},
    {"name": "LoadingPanel", "active": False, "components": [ui([0.5, 0.5], [0, 0], [1280, 720], 20), pic([0.02, 0.03, 0.1, 1])],
     "children": [{"name": "Text", "components": [ui([0.5, 0.5], [0, 0], [600, 80], 21), label("LOADING...", 44, bold=True)]}]},
]}
objects.append(canvas)

kid_names = ["EMMA", "LIAM", "OLIVIA", "NOAH", "AVA", "LUCAS", "MIA", "LEO"]
manager = {"name": "LevelManager", "components": [{"type": "LevelManager",
    "CartsAnimal": animals,
    "Cars": CART_PATHS,
    "GamePlayPanel": C + "/GamePlayPanel",
    "SoundOn": C + "/SoundOn", "SoundOff": C + "/SoundOff",
    "JingleBell": "/Sound/JingleBell", "BgSound": "/Sound/BgSound",
    "EnoughCoin": C + "/EnoughCoin", "callpanel": C + "/CallPanel", "LoadingPanel": C + "/LoadingPanel",
    "timeObj": C + "/TimeObj", "timerScript": C + "/Timer", "CameraPannel": C + "/CameraPanel",
    "PausePannel": C + "/PausePanel", "Complete_Panel": C + "/CompletePanel", "OverPanel": C + "/OverPanel",
    "BrakeLights": ["/Carts/Cart%d/BrakeLight" % i for i in range(CARTS)],
    "Carts": CART_PATHS,
    "Levels": d_level_paths, "Levels2": p_level_paths,
    "ArrowTrigger": d_route_paths, "ArrowTrigger2": p_route_paths,
    "ArrowQuad": d_quad_paths, "ArrowQuad2": p_quad_paths,
    "CameraButton": [C + "/CameraView", C + "/CameraMap"],
    "CallingKid": C + "/CallPanel/Caption",
    "Levelreward": C + "/CompletePanel/LevelReward", "TimeReward": C + "/CompletePanel/TimeReward",
    "TotalReward": C + "/CompletePanel/TotalReward",
    "KidNames": kid_names,
    "kidMaterial": "KidPhoto",
    "kidsTexture": ["kid0", "kid1", "kid2", "kid3", "kid4", "kid5"],
}]}
# The controller comes first so that it exists before anything calls it.
objects.insert(0, manager)

scene = {"assets": {"textures": textures, "materials": materials, "sounds": sounds}, "prefabs": prefabs, "objects": objects}

def fmt(v, ind=0):
    flat = json.dumps(v)
    if len(flat) + ind <= 118 or not isinstance(v, (list, dict)):
        return flat
    pad = " " * (ind + 1)
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + fmt(x, ind + 1) for x in v) + "\n" + " " * ind + "]"
    return "{\n" + ",\n".join(pad + json.dumps(k) + ": " + fmt(x, ind + 1) for k, x in v.items()) + "\n" + " " * ind + "}"
print(fmt(scene))
