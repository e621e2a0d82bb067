"""docs/model.md: its example instance is the one in examples/, and every command it
shows ("$ build/bin/..." in a code block) prints what the chapter says it prints."""
import os
import re
import subprocess
import tempfile
import unittest

from support import BIN, EXAMPLES, REPO, TOOLS, read

CHAPTER = os.path.join(REPO, "docs", "model.md")


def blocks(text):
    """The fenced code blocks of a markdown text, as lists of lines."""
    return [block.split("\n") for block in re.findall(r"^```\n(.*?)\n```$", text, re.S | re.M)]


def commands(block):
    """(command, expected output lines) for each "$ " line of a block."""
    found = []
    for line in block:
        if line.startswith("$ "):
            found.append((line[2:], []))
        elif found:
            found[-1][1].append(line)
    return found


def masked(lines):
    """Lines without trailing blanks and with their CPU times masked."""
    return [re.sub(r"time:? ?\d+(?:\.\d+)?(?:e[-+]\d+)?", "time", line.rstrip())
            for line in lines]


class ModelChapter(unittest.TestCase):
    def setUp(self):
        self.text = read(CHAPTER)

    def test_the_listed_instances_are_the_example_files(self):
        listings = [b for b in blocks(self.text) if b and re.match(r"^\d+ \d+ \d+$", b[0])]
        self.assertEqual(len(listings), 2)
        self.assertEqual("\n".join(listings[0]) + "\n",
                         read(os.path.join(EXAMPLES, "worked-example.txt")))
        # The multi-visit listing stops before the matrix.
        self.assertEqual(listings[1],
                         read(os.path.join(EXAMPLES, "multi-visit.txt")).splitlines()[:7])

    def test_every_command_prints_what_the_chapter_shows(self):
        shown = [c for b in blocks(self.text) for c in commands(b)]
        self.assertGreaterEqual(len(shown), 6)
        with tempfile.TemporaryDirectory() as folder:
            for command, expected in shown:
                with self.subTest(command=command):
                    line = (command.replace("build/bin/", BIN + "/")
                            .replace("examples/", EXAMPLES + "/").replace("tools/", TOOLS + "/"))
                    done = subprocess.run(["bash", "-o", "pipefail", "-c", line], cwd=folder,
                                          capture_output=True, text=True)
                    output = done.stdout.replace(EXAMPLES + "/", "examples/")
                    self.assertEqual(masked(output.splitlines()), masked(expected))
                    if "check_solution" in command:
                        # Feasible: status 0; a report with violations: status 1.
                        feasible = expected[-1] == "feasible" or '"feasible"' in expected[0]
                        self.assertEqual(done.returncode, 0 if feasible else 1, done.stderr)
                    else:
                        self.assertEqual(done.returncode, 0, done.stderr)


if __name__ == "__main__":
    unittest.main()
