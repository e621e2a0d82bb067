"""The experiment layer around the solvers: converter, batch runner, summary, plots."""
import os
import re

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.realpath(__file__))))


def toolkit_version():
    """The toolkit's version, as the top CMakeLists.txt's project() gives it (the
    programs' --version shows the same)."""
    try:
        with open(os.path.join(REPO, "CMakeLists.txt"), encoding="utf-8") as source:
            match = re.search(r"project\([^)]*\bVERSION\s+([0-9][0-9A-Za-z.]*)", source.read())
    except OSError:
        match = None
    return match.group(1) if match else "unknown"
