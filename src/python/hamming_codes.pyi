"""Binary codes by minimum Hamming distance (types of the hamming_codes module)."""

from typing import Iterable, Literal, Optional, Union

import numpy
import numpy.typing

__version__: str

Words = Iterable[int]

class Code:
    @property
    def members(self) -> list[int]: ...
    @property
    def seed(self) -> Optional[int]: ...
    @property
    def size(self) -> int: ...
    @property
    def distance(self) -> int: ...
    @property
    def actual_min_distance(self) -> Optional[int]: ...
    @property
    def code_size(self) -> int: ...
    @property
    def best_known(self) -> Optional[tuple[int, int]]: ...
    @property
    def best_known_from_code(self) -> bool: ...
    @property
    def method(self) -> Optional[str]: ...
    @property
    def built_by(self) -> Optional[str]: ...
    @property
    def one_bit_fewer(self) -> Optional[tuple[int, int]]: ...
    @property
    def bit_use(self) -> Optional[tuple[int, int]]: ...
    def __len__(self) -> int: ...
    def write(self, format: str = "text", name: str = "code") -> str: ...

def best_code(
    size: int,
    distance: int,
    *,
    exclude: Optional[Words] = None,
    weight: Optional[int] = None,
    include: Optional[Words] = None,
    seed: Optional[int] = None,
    method: Optional[Literal["best", "greedy"]] = None,
    effort: float = 2.0,
    search_seed: int = 1,
    isa: Optional[str] = None,
    threads: Optional[int] = None,
) -> Code: ...
def words(
    k: int,
    distance: int,
    *,
    exclude: Optional[Words] = None,
    weight: Optional[int] = None,
    include: Optional[Words] = None,
    best: bool = False,
    effort: float = 2.0,
    search_seed: int = 1,
    balanced: bool = False,
    size: Optional[int] = None,
    isa: Optional[str] = None,
    threads: Optional[int] = None,
) -> Code: ...
def table(
    sizes: Union[int, Iterable[int]],
    distances: Union[int, Iterable[int]],
    *,
    exclude: Optional[Words] = None,
    weight: Optional[int] = None,
    include: Optional[Words] = None,
    best: bool = False,
    effort: float = 2.0,
    search_seed: int = 1,
    isa: Optional[str] = None,
    threads: Optional[int] = None,
) -> list[dict[str, Union[int, str, None]]]: ...
def seed_counts(
    size: int,
    distance: int,
    *,
    exclude: Optional[Words] = None,
    weight: Optional[int] = None,
    include: Optional[Words] = None,
    isa: Optional[str] = None,
    threads: Optional[int] = None,
) -> numpy.typing.NDArray[numpy.uint32]: ...
def check(
    words: Iterable[Union[int, str]],
    *,
    size: Optional[int] = None,
    distance: Optional[int] = None,
    read: Optional[str] = None,
    isa: Optional[str] = None,
    threads: Optional[int] = None,
) -> dict[str, object]: ...
def best_known(n: int, d: int, w: Optional[int] = None) -> Optional[tuple[int, int]]: ...
def isas() -> list[str]: ...
def formats() -> dict[str, list[str]]: ...

class WordCode:
    @property
    def members(self) -> list[str]: ...
    @property
    def seed(self) -> Optional[str]: ...
    @property
    def alphabet(self) -> str: ...
    @property
    def size(self) -> int: ...
    @property
    def distance(self) -> int: ...
    @property
    def actual_min_distance(self) -> Optional[int]: ...
    @property
    def code_size(self) -> int: ...
    @property
    def space_words(self) -> int: ...
    @property
    def best_known(self) -> Optional[tuple[int, int]]: ...
    @property
    def best_known_from_code(self) -> bool: ...
    def __len__(self) -> int: ...
    def write(self, format: str = "text", name: str = "code") -> str: ...

def alphabet_code(
    size: int,
    distance: int,
    alphabet: str,
    *,
    seed: Optional[str] = None,
    gc: Optional[tuple[int, int]] = None,
    max_run: Optional[int] = None,
    reverse_complement: bool = False,
    exclude: Optional[Iterable[str]] = None,
    include: Optional[Iterable[str]] = None,
    best: bool = False,
    effort: float = 2.0,
    isa: Optional[str] = None,
    threads: Optional[int] = None,
) -> WordCode: ...
def alphabet_words(
    k: int,
    distance: int,
    alphabet: str,
    *,
    gc: Optional[tuple[int, int]] = None,
    max_run: Optional[int] = None,
    reverse_complement: bool = False,
    best: bool = False,
    effort: float = 2.0,
    isa: Optional[str] = None,
    threads: Optional[int] = None,
) -> WordCode: ...
def check_words(
    words: Iterable[str],
    alphabet: str,
    *,
    metric: str = "hamming",
    distance: Optional[int] = None,
    format: Optional[str] = None,
    isa: Optional[str] = None,
    threads: Optional[int] = None,
) -> Union[dict[str, object], str]: ...
