#!/usr/bin/env python3
"""One-off generator of the sample deployment's sources: GeoJSON layers, legends, icons and overlay tiles.

The outputs are committed; the build only runs hazardmap-data on them. Standard library only.
Re-run from this folder after changing the shapes: python3 generate_sample.py
"""
import json
import math
import os
import struct
import zlib

CENTER = (139.84734, 35.74321)  # the app's default start location
MAP_ZOOM_MIN = 8  # the map view's smallest zoom (TileMapController.mapZoomMin)
LANGS = ["English", "Chinese", "Korean", "Japanese"]
NOTE = {
    "English": "Sample data, not real hazard information.",
    "Chinese": "示例数据，并非真实的灾害信息。",
    "Korean": "샘플 데이터이며 실제 재해 정보가 아닙니다.",
    "Japanese": "サンプルデータです。実際のハザード情報ではありません。",
}


# ---- pictures -------------------------------------------------------------------------------------------------

def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a)."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


FONT = {  # 5x7 glyphs of the word the pictures carry
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
}


def canvas(width, height, color):
    return [[color] * width for _ in range(height)]


def draw_text(pixels, x0, y0, text, color, scale=2):
    for i, letter in enumerate(text):
        for gy, row in enumerate(FONT[letter]):
            for gx, bit in enumerate(row):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            pixels[y0 + gy * scale + dy][x0 + (i * 6 + gx) * scale + dx] = color


def hex_rgba(color):
    return tuple(int(color[i:i + 2], 16) for i in range(0, 8, 2))


def legend(path, colors):
    width, swatch = 96, 18
    height = 22 + swatch * len(colors)
    pixels = canvas(width, height, (255, 255, 255, 230))
    draw_text(pixels, 12, 4, "SAMPLE", (200, 0, 0, 255))
    for i, color in enumerate(colors):
        r, g, b, _ = hex_rgba(color)
        for y in range(22 + i * swatch + 2, 22 + (i + 1) * swatch - 2):
            for x in range(8, width - 8):
                pixels[y][x] = (r, g, b, 255)
    write_png(path, width, height, pixels)


def icon(path, fill, ring):
    size = 48
    pixels = canvas(size, size, (0, 0, 0, 0))
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - 23.5, y - 23.5)
            if d < 20:
                pixels[y][x] = fill
            elif d < 23:
                pixels[y][x] = ring
    for y in range(14, 34):  # a white house shape: the facility mark
        for x in range(16, 32):
            if y >= 24 or abs(x - 23.5) <= (y - 14):
                pixels[y][x] = (255, 255, 255, 255)
    write_png(path, size, size, pixels)


# ---- shapes ---------------------------------------------------------------------------------------------------

def ring(cx, cy, rx, ry, n, wobble, phase):
    points = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + wobble * math.sin(3 * a + phase)
        points.append([round(cx + rx * k * math.cos(a), 6), round(cy + ry * k * math.sin(a), 6)])
    return points + [points[0]]


def feature(geometry, **properties):
    return {"type": "Feature", "geometry": geometry, "properties": properties}


def polygon(*rings):
    return {"type": "Polygon", "coordinates": list(rings)}


# Flood layers of one river for rains of three return periods: rarer rain floods wider and deeper.
RETURN_PERIODS = [("flood_10y.geojson", 0.55), ("flood_100y.geojson", 0.8), ("flood_1000y.geojson", 1.15)]


def flood_features(scale=1.0):
    cx, cy = CENTER[0] + 0.004, CENTER[1] - 0.002
    radii = [(0.0200 * scale, 0.0160 * scale), (0.0140 * scale, 0.0110 * scale), (0.0090 * scale, 0.0070 * scale),
             (0.0045 * scale, 0.0035 * scale)]
    rings = [ring(cx, cy, rx, ry, 36, 0.12, 0.7) for rx, ry in radii]
    classes = ["0-0.5m", "0.5-3m", "3-5m", "5-10m"]
    deep = [None, None, "3m+", "5m+"]
    features = []
    for i, name in enumerate(classes):
        rings_of = [rings[i]] + ([list(reversed(rings[i + 1]))] if i + 1 < len(rings) else [])
        props = {"depth_class": name}
        if deep[i]:
            props["deep_class"] = deep[i]
        features.append(feature(polygon(*rings_of), **props))
    # Two shallow puddles north of the main area, one feature.
    puddles = [ring(CENTER[0] - 0.010 + 0.006 * k, CENTER[1] + 0.019, 0.0022, 0.0015, 12, 0.1, k) for k in range(2)]
    features.append(feature({"type": "MultiPolygon", "coordinates": [[p] for p in puddles]}, depth_class="0-0.5m"))
    return features


# The extra layers of the sample layer server: a big river's band across the town and a small river's to its south.
RIVER_LAYERS = [("river_big_1000y.geojson", (-0.004, 0.010), 0.034, 0.006),
                ("river_small_100y.geojson", (0.006, -0.018), 0.016, 0.0025)]


def river_features(offset, length, width):
    cx, cy = CENTER[0] + offset[0], CENTER[1] + offset[1]
    rings = [ring(cx, cy, length * k, width * k, 40, 0.05, 1.3) for k in (1.0, 0.75, 0.5, 0.25)]
    classes = ["0-0.5m", "0.5-3m", "3-5m", "5-10m"]
    features = []
    for i, name in enumerate(classes):
        rings_of = [rings[i]] + ([list(reversed(rings[i + 1]))] if i + 1 < len(rings) else [])
        features.append(feature(polygon(*rings_of), depth_class=name))
    return features


def landslide_features():
    base = (CENTER[0] - 0.020, CENTER[1] + 0.004)
    warning = ring(base[0], base[1], 0.0060, 0.0045, 14, 0.15, 0.3)
    special = ring(base[0] - 0.001, base[1] + 0.0005, 0.0025, 0.0018, 10, 0.1, 1.1)
    slope = ring(base[0] + 0.010, base[1] - 0.006, 0.0030, 0.0020, 12, 0.2, 2.0)
    return [
        feature(polygon(warning, list(reversed(special))), zone="warning"),
        feature(polygon(special), zone="special"),
        feature(polygon(slope), zone="warning"),
    ]


def shelter_features():
    shelters = [
        ("Sample Shelter A (sample data)", "school", 0.003, 0.004, "yes", 500),
        ("Sample Shelter B (sample data)", "school", -0.012, -0.006, "no", 320),
        ("Sample Shelter C (sample data)", "park", 0.014, 0.009, "no", 1200),
        ("Sample Shelter D (sample data)", "school", -0.004, 0.016, "yes", 450),
        ("Sample Shelter E (sample data)", "park", 0.020, -0.012, "no", 2000),
        ("Sample Shelter F (sample data)", "school", -0.021, 0.012, "yes", 280),
    ]
    capacity = {"English": "Capacity: {} (sample)", "Chinese": "容纳人数：{}（示例）", "Korean": "수용 인원: {} (샘플)",
                "Japanese": "収容人数：{}人（サンプル）"}
    features = []
    for title, kind, dx, dy, flood_ok, people in shelters:
        infos = {lang: NOTE[lang] + "/" + capacity[lang].format(people) for lang in LANGS}
        point = {"type": "Point", "coordinates": [round(CENTER[0] + dx, 6), round(CENTER[1] + dy, 6)]}
        props = {"name": title, "type": kind, "infos": infos}
        if flood_ok == "yes":
            props["flood_shelter"] = "yes"
        features.append(feature(point, **props))
    return features


def write_geojson(name, features):
    with open(name, "w", encoding="utf-8") as f:
        json.dump({"type": "FeatureCollection", "features": features}, f, ensure_ascii=False, indent=1)
        f.write("\n")


# ---- overlay tiles --------------------------------------------------------------------------------------------

def tile_x(lon, z):
    return (lon + 180) / 360 * 2 ** z


def tile_y(lat, z):
    r = math.radians(lat)
    return (1 - math.log(math.tan(r) + 1 / math.cos(r)) / math.pi) / 2 * 2 ** z


def render_tiles(folder, features, colors, zooms):
    """Scanline fill of each feature's rings (even-odd, so holes stay open) into XYZ tiles; empty tiles are not
    written."""
    for z in zooms:
        shapes = []
        for f in features:
            rings = [[(tile_x(x, z) * 256, tile_y(y, z) * 256) for x, y in r] for r in f["geometry"]["coordinates"]]
            shapes.append((rings, hex_rgba(colors[f["properties"]["zone"]])))
        xs = [p[0] for rings, _ in shapes for r in rings for p in r]
        ys = [p[1] for rings, _ in shapes for r in rings for p in r]
        for tx in range(int(min(xs) // 256), int(max(xs) // 256) + 1):
            for ty in range(int(min(ys) // 256), int(max(ys) // 256) + 1):
                pixels = canvas(256, 256, (0, 0, 0, 0))
                filled = False
                for row in range(256):
                    py = ty * 256 + row + 0.5
                    for rings, color in shapes:
                        crossings = sorted(x1 + (py - y1) * (x2 - x1) / (y2 - y1)
                                           for r in rings for (x1, y1), (x2, y2) in zip(r, r[1:])
                                           if (y1 <= py) != (y2 <= py))
                        for a, b in zip(crossings[0::2], crossings[1::2]):
                            for col in range(max(0, round(a) - tx * 256), min(256, round(b) - tx * 256)):
                                pixels[row][col] = color
                                filled = True
                if filled:
                    write_png(os.path.join(folder, str(z), str(tx), f"{ty}.png"), 256, 256, pixels)


def main():
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    write_geojson("flood.geojson", flood_features())
    for name, scale in RETURN_PERIODS:
        write_geojson(name, flood_features(scale))
    for name, offset, length, width in RIVER_LAYERS:
        write_geojson(name, river_features(offset, length, width))
    landslide = landslide_features()
    write_geojson("landslide.geojson", landslide)
    write_geojson("shelters.geojson", shelter_features())
    project = json.load(open("project.json", encoding="utf-8"))
    by_id = {layer["id"]: layer for layer in project["layers"]}
    flood_colors = [c["color"] for c in by_id[1]["categories"]]
    for lang in LANGS:
        legend(f"pictures/legend/{lang}/flood.png", flood_colors)
    legend("pictures/legend/flood_deep.png", [c["color"] for c in by_id[1]["subLayers"][0]["categories"]])
    zone_colors = {c["match"]: c["color"] for c in by_id[2]["categories"]}
    legend("pictures/legend/landslide.png", list(zone_colors.values()))
    icon("pictures/icons/school.png", (40, 110, 200, 255), (255, 255, 255, 255))
    icon("pictures/icons/school_sel.png", (40, 110, 200, 255), (255, 200, 0, 255))
    icon("pictures/icons/park.png", (40, 160, 80, 255), (255, 255, 255, 255))
    icon("pictures/icons/park_sel.png", (40, 160, 80, 255), (255, 200, 0, 255))
    # Up to its overlay zoom a layer shows only its tiles, so they cover every zoom the map can show.
    render_tiles("tiles/landslide", landslide, zone_colors, range(MAP_ZOOM_MIN, by_id[2]["tiles"]["zoom"] + 1))


if __name__ == "__main__":
    main()
