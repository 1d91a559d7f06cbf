"""Parts of the level generator (make_levels.py)."""
