#!/usr/bin/env python3
"""Writes the largest asset files the JSON limits allow and times `validate` and a sim start on
them: usage bench/json_limits.py [BUILD_DIR]. Prints seconds and peak resident memory."""
import json
import os
import subprocess
import sys
import tempfile

build = sys.argv[1] if len(sys.argv) > 1 else "build"
binary = os.path.abspath(os.path.join(build, "citystrike"))
limit = 8 << 20  # kMaxAssetBytes
keys = 10000  # Value::kMaxKeys

with tempfile.TemporaryDirectory() as d:
    os.makedirs(d + "/campaigns")
    os.makedirs(d + "/scenes")
    files = {
        # As many objects as fit, each with a component: what a scene costs to build.
        "objects": json.dumps({"objects": [{"name": "o%d" % i, "position": [i % 100, 0, i // 100],
                                            "components": [{"type": "MeshRenderer", "mesh": "box"}]}
                                           for i in range(85000)]}, separators=(",", ":")),
        # One flat list of numbers: the most values a file can hold.
        "numbers": '{"comment":[' + ",".join(["0"] * ((limit - 40) // 2)) + '],"objects":[]}',
    }
    big = "{" + ",".join('"k%d":0' % i for i in range(keys)) + "}"
    files["keys"] = '{"comment":[' + ",".join([big] * (limit // (len(big) + 1) - 1)) + '],"objects":[]}'
    for name, text in files.items():
        assert len(text) <= limit, name
        with open("%s/scenes/%s.json" % (d, name), "w") as f:
            f.write(text)
    with open(d + "/campaigns/test.json", "w") as f:
        json.dump({"scenes": [{"name": n, "file": n} for n in files]}, f)

    def timed(label, args):
        r = subprocess.run(["/usr/bin/time", "-f", "%e %M"] + args, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True)
        seconds, kb = r.stderr.strip().splitlines()[-1].split()
        print("%-28s %6s s  %7.0f MB peak" % (label, seconds, int(kb) / 1024))

    for name, text in files.items():
        timed("sim start, %s (%.1f MB)" % (name, len(text) / 2**20),
              [binary, "sim", "--assets", d, "--campaign", "test", "--scene", name])
    timed("validate, all three", [binary, "validate", "--assets", d])
