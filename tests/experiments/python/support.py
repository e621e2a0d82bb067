"""Shared by the tool tests: where the repository, the tools and the built programs are."""
import os
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))))
TOOLS = os.path.join(REPO, "tools")
BIN = os.path.abspath(os.environ.get("VRPTW_BIN", os.path.join(REPO, "build", "bin")))
DATA = os.path.join(REPO, "data")
EXAMPLES = os.path.join(REPO, "examples")
sys.path.insert(0, TOOLS)


def tool(name, *args, **kwargs):
    """Runs tools/NAME with the arguments; returns the completed process (text)."""
    return subprocess.run([sys.executable, os.path.join(TOOLS, name), *args],
                          capture_output=True, text=True, **kwargs)


def program(name, *args):
    return subprocess.run([os.path.join(BIN, name), *args], capture_output=True, text=True)


def read(path):
    with open(path, encoding="utf-8") as source:
        return source.read()


def write(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
