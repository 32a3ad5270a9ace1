"""Roles of the local platform server: each module registers its routes and control commands."""
