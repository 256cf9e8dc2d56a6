#!/usr/bin/env python3
"""Writes the character skins: one prefab per skin, a set of shapes that follow the humanoid's
bones (the same body plan as the humanoid's own Default look, in other colours, with a few extra
shapes). A skin goes under a character whose Animator carries the bones.

Run from anywhere: python3 content/resources/Skins/generate.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The humanoid's body plan: part -> (bone, offset, scale, mesh, colour slot).
BODY = [
    ("Pelvis", "Hips", [0, -0.01, 0], [0.36, 0.1, 0.22], "Capsule", "pants"),
    ("Belly", "Spine", [0, 0.1, 0], [0.33, 0.11, 0.2], "Capsule", "shirt"),
    ("Torso", "Chest", [0, 0.13, 0], [0.42, 0.16, 0.25], "Capsule", "shirt"),
    ("Neck", "Neck", [0, 0.03, 0], [0.1, 0.05, 0.1], "Capsule", "skin"),
    ("Head", "Head", [0, 0.07, 0.01], [0.29, 0.31, 0.29], "Sphere", "head"),
    ("LeftEye", "Head", [-0.055, 0.1, 0.135], [0.045, 0.055, 0.025], "Sphere", "eyes"),
    ("RightEye", "Head", [0.055, 0.1, 0.135], [0.045, 0.055, 0.025], "Sphere", "eyes"),
    ("LeftUpperArm", "LeftUpperArm", [0, -0.12, 0], [0.12, 0.15, 0.12], "Capsule", "sleeve"),
    ("LeftLowerArm", "LeftLowerArm", [0, -0.12, 0], [0.1, 0.14, 0.1], "Capsule", "arm"),
    ("LeftHand", "LeftHand", [0, -0.05, 0.005], [0.1, 0.11, 0.08], "Sphere", "hands"),
    ("LeftUpperLeg", "LeftUpperLeg", [0, -0.2, 0], [0.19, 0.23, 0.19], "Capsule", "pants"),
    ("LeftLowerLeg", "LeftLowerLeg", [0, -0.19, 0], [0.15, 0.21, 0.15], "Capsule", "pants"),
    ("LeftFoot", "LeftFoot", [0, -0.0425, 0.055], [0.13, 0.075, 0.27], "Box", "shoes"),
    ("RightUpperArm", "RightUpperArm", [0, -0.12, 0], [0.12, 0.15, 0.12], "Capsule", "sleeve"),
    ("RightLowerArm", "RightLowerArm", [0, -0.12, 0], [0.1, 0.14, 0.1], "Capsule", "arm"),
    ("RightHand", "RightHand", [0, -0.05, 0.005], [0.1, 0.11, 0.08], "Sphere", "hands"),
    ("RightUpperLeg", "RightUpperLeg", [0.0, -0.2, 0], [0.19, 0.23, 0.19], "Capsule", "pants"),
    ("RightLowerLeg", "RightLowerLeg", [0, -0.19, 0], [0.15, 0.21, 0.15], "Capsule", "pants"),
    ("RightFoot", "RightFoot", [0, -0.0425, 0.055], [0.13, 0.075, 0.27], "Box", "shoes"),
]

SKIN_TONE = "#f2c29b"


def palette(shirt, pants, skin=SKIN_TONE, **more):
    p = {"shirt": shirt, "sleeve": shirt, "pants": pants, "skin": skin, "head": skin, "arm": skin,
         "hands": skin, "eyes": "#1c1c22", "shoes": "#26262b"}
    p.update(more)
    return p


def shape(name, bone, position, scale, mesh, colour, rotation=None, emissive=None, shadows=True):
    follower = {"type": "BoneFollower", "_bone": bone, "_position": position}
    if rotation:
        follower["_rotation"] = rotation
    renderer = {"type": "MeshRenderer", "_mesh": mesh, "_color": colour}
    if emissive:
        renderer["_emissive"] = emissive
    if not shadows:
        renderer["_castShadows"] = False
    return {"name": name, "scale": scale, "components": [follower, renderer]}


# Each skin: its colours, parts whose mesh, size or place differs, extra shapes, glowing slots.
SKINS = {
    "Sporty": dict(
        colours=palette("#2bb673", "#f4f4f0", shoes="#e23b3b"),
        extra=[
            ("Headband", "Head", [0, 0.13, 0.005], [0.315, 0.022, 0.315], "Cylinder", "#e23b3b"),
            ("Number", "Chest", [0, 0.15, 0.125], [0.14, 0.1, 0.01], "Box", "#f4f4f0"),
        ]),
    "Camo": dict(
        colours=palette("#5f7a3a", "#a3925e", shoes="#3d3424"),
        extra=[
            ("Cap", "Head", [0, 0.155, 0.0], [0.315, 0.17, 0.315], "Sphere", "#3e5229"),
            ("Visor", "Head", [0, 0.145, 0.15], [0.2, 0.022, 0.13], "Box", "#3e5229"),
            ("Patch", "Chest", [0.09, 0.17, 0.12], [0.09, 0.07, 0.01], "Box", "#3e5229"),
        ]),
    "Ninja": dict(
        colours=palette("#1d1d24", "#1d1d24", head="#1d1d24", arm="#1d1d24", hands="#1d1d24",
                        shoes="#101014", eyes="#f5f5f5"),
        extra=[
            ("Face", "Head", [0, 0.1, 0.105], [0.2, 0.065, 0.07], "Box", SKIN_TONE),
            ("Band", "Head", [0, 0.17, 0.005], [0.31, 0.03, 0.31], "Cylinder", "#d7263d"),
            ("TailLeft", "Head", [-0.04, 0.16, -0.19], [0.035, 0.03, 0.16], "Box", "#d7263d", [10, -20, 0]),
            ("TailRight", "Head", [0.04, 0.15, -0.19], [0.035, 0.03, 0.16], "Box", "#d7263d", [20, 15, 0]),
            ("Belt", "Hips", [0, 0.05, 0], [0.37, 0.03, 0.24], "Cylinder", "#d7263d"),
        ]),
    "Robot": dict(
        colours=palette("#9aa3ad", "#6b737d", skin="#b9c1ca", shoes="#3b4149", eyes="#38e8ff"),
        mesh={"Head": "Box", "LeftHand": "Box", "RightHand": "Box"},
        scale={"Head": [0.28, 0.27, 0.27], "LeftEye": [0.075, 0.035, 0.02], "RightEye": [0.075, 0.035, 0.02]},
        position={"LeftEye": [-0.06, 0.1, 0.15], "RightEye": [0.06, 0.1, 0.15]},
        glow={"eyes": "#38e8ff"},
        extra=[
            ("Antenna", "Head", [0, 0.25, 0.0], [0.02, 0.05, 0.02], "Cylinder", "#6b737d"),
            ("Bulb", "Head", [0, 0.31, 0.0], [0.06, 0.06, 0.06], "Sphere", "#ff4d4d", None, "#b02020"),
            ("Panel", "Chest", [0, 0.14, 0.125], [0.16, 0.12, 0.012], "Box", "#38e8ff", None, "#137a8a"),
        ]),
    "Pirate": dict(
        colours=palette("#f1ede4", "#6b4226", shoes="#2a1b12"),
        extra=[
            ("Bandana", "Head", [0, 0.15, -0.005], [0.315, 0.175, 0.315], "Sphere", "#c8102e"),
            ("Knot", "Head", [0.05, 0.12, -0.17], [0.05, 0.05, 0.08], "Sphere", "#c8102e"),
            ("EyePatch", "Head", [0.055, 0.1, 0.146], [0.07, 0.07, 0.02], "Box", "#111111"),
            ("Sash", "Hips", [0, 0.05, 0], [0.37, 0.035, 0.24], "Cylinder", "#c8102e"),
            ("Stripe", "Chest", [0, 0.07, 0.0], [0.43, 0.03, 0.26], "Cylinder", "#c8102e"),
        ]),
    "Gold": dict(
        colours=palette("#f2c230", "#d9a520", skin="#f7d35a", shoes="#b8860b", eyes="#4a3200"),
        glow={"shirt": "#3a2a00", "sleeve": "#3a2a00", "pants": "#2e2100", "head": "#3a2a00",
              "skin": "#3a2a00", "arm": "#3a2a00", "hands": "#3a2a00"},
        extra=[
            ("Medal", "Chest", [0, 0.12, 0.13], [0.08, 0.08, 0.02], "Cylinder", "#fff2a8", [90, 0, 0], "#5a4a10"),
        ]),
    "Astronaut": dict(
        colours=palette("#f4f6f8", "#dfe3e8", shoes="#8b95a1"),
        extra=[
            ("Helmet", "Head", [0, 0.07, 0.01], [0.4, 0.4, 0.4], "Sphere", "#a8dcff59", None, None, False),
            ("Collar", "Neck", [0, 0.0, 0], [0.26, 0.04, 0.26], "Cylinder", "#8b95a1"),
            ("Backpack", "Chest", [0, 0.1, -0.19], [0.3, 0.36, 0.13], "Box", "#dfe3e8"),
            ("Flag", "LeftUpperArm", [-0.062, -0.08, 0], [0.01, 0.06, 0.08], "Box", "#2457c5"),
            ("Badge", "Chest", [0.09, 0.17, 0.125], [0.07, 0.07, 0.012], "Cylinder", "#ff7a3d", [90, 0, 0]),
        ]),
    "King": dict(
        colours=palette("#6b2fa0", "#3a1d5c", shoes="#2a1540"),
        extra=[
            ("Crown", "Head", [0, 0.225, 0.01], [0.22, 0.045, 0.22], "Cylinder", "#f2c230", None, "#3a2a00"),
            ("JewelFront", "Head", [0, 0.285, 0.1], [0.05, 0.05, 0.05], "Sphere", "#e0115f"),
            ("JewelBack", "Head", [0, 0.285, -0.08], [0.05, 0.05, 0.05], "Sphere", "#f2c230"),
            ("JewelLeft", "Head", [-0.09, 0.285, 0.01], [0.05, 0.05, 0.05], "Sphere", "#f2c230"),
            ("JewelRight", "Head", [0.09, 0.285, 0.01], [0.05, 0.05, 0.05], "Sphere", "#f2c230"),
            ("Cape", "Chest", [0, -0.02, -0.16], [0.48, 0.62, 0.03], "Box", "#c8102e", [8, 0, 0]),
            ("Ermine", "Chest", [0, 0.27, -0.02], [0.46, 0.05, 0.3], "Cylinder", "#f4f4f0"),
        ]),
}


def build(name, look):
    colours = look["colours"]
    glow = look.get("glow", {})
    children = []
    for part, bone, position, scale, mesh, slot in BODY:
        mesh = look.get("mesh", {}).get(part, mesh)
        scale = look.get("scale", {}).get(part, scale)
        position = look.get("position", {}).get(part, position)
        children.append(shape(part, bone, position, scale, mesh, colours[slot], None, glow.get(slot)))
    for extra in look.get("extra", []):
        part, bone, position, scale, mesh, colour = extra[:6]
        rotation = extra[6] if len(extra) > 6 else None
        emissive = extra[7] if len(extra) > 7 else None
        shadows = extra[8] if len(extra) > 8 else True
        children.append(shape(part, bone, position, scale, mesh, colour, rotation, emissive, shadows))
    return {"name": name, "children": children}


def main():
    for name, look in SKINS.items():
        path = os.path.join(HERE, name + ".json")
        with open(path, "w") as out:
            out.write("// Made by generate.py in this folder: a skin of the humanoid.\n")
            skin = build(name, look)
            out.write('{\n  "name": %s,\n  "children": [\n' % json.dumps(skin["name"]))
            out.write(",\n".join("    " + json.dumps(c) for c in skin["children"]))
            out.write("\n  ]\n}\n")


if __name__ == "__main__":
    main()
