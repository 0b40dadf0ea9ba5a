"""Builds the hamming_codes extension with the project's own CMake build, so
that the wheel holds exactly what `cmake --build` makes. HAMMING_BUILD_DIR
names a build already configured with the module, which is then reused
(only its out-of-date parts are built again)."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parents[2]


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(\w+ VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        reused = os.environ.get("HAMMING_BUILD_DIR")
        if reused:
            build = pathlib.Path(reused).resolve()
        else:
            build = pathlib.Path(self.build_temp).resolve() / "cmake"
            subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build),
                            "-DCMAKE_BUILD_TYPE=Release",
                            "-DBUILD_TESTING=OFF", "-DHAMMING_PYTHON=ON",
                            f"-DPython_EXECUTABLE={sys.executable}"],
                           check=True)
        subprocess.run(["cmake", "--build", str(build), "-j2", "--target",
                        "hamming_codes_module"], check=True)
        built = next((build / "python").glob("hamming_codes*.so"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(built, target)
        shutil.copy(ROOT / "src" / "python" / "hamming_codes.pyi",
                    target.parent)


setup(version=project_version(),
      ext_modules=[Extension("hamming_codes", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
